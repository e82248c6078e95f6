# `cpack` in a build folder makes velora-apps_<version>_amd64.deb: the program as it lays out in
# a build (program and engine, data/ with the module and assets) under /opt/velora-apps, a
# launcher on PATH, a desktop entry, the icon in the hicolor theme at every size, and in
# /usr/share/doc/velora-apps the Debian copyright file, the changelog and the licence texts.
include(ThirdPartyNotices)
set(VELORA_PACKAGE_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)
set(VELORA_PACKAGE_DOC /usr/share/doc/velora-apps)

# Who answers for the package: the setting, else Debian's usual DEBFULLNAME and DEBEMAIL, else
# the checkout's git author.
set(VELORA_PACKAGE_MAINTAINER "$ENV{VELORA_PACKAGE_MAINTAINER}" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
if(NOT VELORA_PACKAGE_MAINTAINER AND DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(VELORA_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(NOT VELORA_PACKAGE_MAINTAINER)
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} config user.name
                    OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} config user.email
                    OUTPUT_VARIABLE git_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(git_name AND git_email)
      set(VELORA_PACKAGE_MAINTAINER "${git_name} <${git_email}>")
    endif()
  endif()
endif()
if(NOT VELORA_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(WARNING "VELORA_PACKAGE_MAINTAINER is not set as \"Name <address>\": cpack will refuse")
endif()

install(PROGRAMS ${VELORA_PACKAGE_DIR}/velora-apps DESTINATION /usr/bin)
install(FILES ${VELORA_PACKAGE_DIR}/velora-apps.desktop DESTINATION /usr/share/applications)
foreach(size IN LISTS VELORA_ICON_SIZES)
  install(FILES ${VELORA_ICON_DIR}/hicolor/${size}x${size}/apps/velora-apps.png
          DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Notices: the fonts (with every package), QCoro, whose templates the module is compiled with,
# from the copyright file of the package its headers come from.
find_file(VELORA_QCORO_COPYRIGHT copyright PATHS /usr/share/doc/qcoro-qt6-dev NO_DEFAULT_PATH)
if(NOT VELORA_QCORO_COPYRIGHT)
  message(FATAL_ERROR "/usr/share/doc/qcoro-qt6-dev/copyright is missing (install qcoro-qt6-dev)")
endif()
velora_notice(qcoro ${QCoro6_VERSION} MIT "QCoro templates built into the module"
              FILES ${VELORA_QCORO_COPYRIGHT})
velora_write_notices_readme(
"Everything else the program runs on (the Qt libraries, QCoro's libraries, QtKeychain, gumbo) is
not in this package: Debian's own packages provide it (see the package's Depends), each with its
licence in /usr/share/doc/<package>/copyright and its source in Debian's archive
(apt-get source <package>).")
install(DIRECTORY ${VELORA_NOTICES_DIR}/ DESTINATION ${VELORA_PACKAGE_DOC}/notices)

# The copyright file in Debian's machine-readable format, its licence paragraphs filled in.
function(velora_deb_paragraph text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
velora_deb_paragraph("${VELORA_OWN_LICENCE_NOTE}" VELORA_OWN_LICENCE_TEXT)
file(READ ${CMAKE_SOURCE_DIR}/assets/fonts/OFL.txt ofl)
string(REGEX REPLACE "^.*(SIL OPEN FONT LICENSE)" "\\1" ofl "${ofl}")
velora_deb_paragraph("${ofl}" VELORA_OFL_TEXT)
file(READ ${VELORA_QCORO_COPYRIGHT} qcoro_copyright)
if(NOT qcoro_copyright MATCHES "\nLicense: MIT\n(( [^\n]*\n?)+)")
  message(FATAL_ERROR "${VELORA_QCORO_COPYRIGHT} holds no MIT licence paragraph")
endif()
string(REGEX REPLACE "\n$" "" VELORA_MIT_TEXT "${CMAKE_MATCH_1}")
set(velora_deb_files ${CMAKE_BINARY_DIR}/debian)
configure_file(${VELORA_PACKAGE_DIR}/copyright.in ${velora_deb_files}/copyright @ONLY)
configure_file(${VELORA_PACKAGE_DIR}/changelog.in ${velora_deb_files}/changelog @ONLY)
# Debian wants it compressed at the highest level and without a time stamp.
execute_process(COMMAND gzip -9nf ${velora_deb_files}/changelog RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "gzip of the changelog failed")
endif()
install(FILES ${velora_deb_files}/copyright ${velora_deb_files}/changelog.gz
        DESTINATION ${VELORA_PACKAGE_DOC})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velora-apps)
set(CPACK_PACKAGE_VERSION ${VELORA_VERSION_TEXT})
set(CPACK_PACKAGE_VENDOR com.velora)
set(CPACK_PACKAGE_CONTACT "${VELORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learning client for university students")
# Lines of the description stay under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Velora Apps is the desktop client of the Velora learning service. A student"
       "signs in by e-mail or with a WhatsApp code, picks a study programme (Jurusan),"
       "reads the programme's course books two pages at a time with the reading"
       "position saved, takes timed practice exams and reviews the passed ones, and"
       "looks after the account. The interface is in Indonesian."
       ""
       "The learning service it talks to is named by a .env file in"
       "/opt/velora-apps/data/app_assets, chosen when the package is built.")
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
