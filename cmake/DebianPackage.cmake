# `cpack` in a build folder makes velora-apps_<version>_amd64.deb: the program as it lays out in
# a build (program and engine, data/ with the module and assets) under /opt/velora-apps, a
# launcher on PATH, a desktop entry and the icon in the hicolor theme.
set(VELORA_PACKAGE_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)
install(PROGRAMS ${VELORA_PACKAGE_DIR}/velora-apps DESTINATION /usr/bin)
install(FILES ${VELORA_PACKAGE_DIR}/velora-apps.desktop DESTINATION /usr/share/applications)
install(FILES ${VELORA_PACKAGE_DIR}/velora-apps.png DESTINATION /usr/share/icons/hicolor/48x48/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velora-apps)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR com.velora)
set(CPACK_PACKAGE_CONTACT "Velora <dev@velora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Velora learning client: books, practice exams and a study programme")
# Relative destinations land here; the launcher, the desktop entry and the icon are absolute.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /opt/velora-apps)
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/velora-apps)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# Library dependencies come from dpkg-shlibdeps (Debian's Qt, QCoro, QtKeychain, gumbo); Qt's
# plug-ins the program loads at run time are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-libav, gnome-keyring, fonts-noto-color-emoji")
set(CPACK_STRIP_FILES ON)
include(CPack)
