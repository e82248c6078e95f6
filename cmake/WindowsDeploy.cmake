# The ready Windows folder, laid out by `cmake --install`: the program and the engine at the top,
# the module (data\app.so) with its assets under data\, everything they load at run time (the
# Qt, QCoro and gumbo DLLs, Qt's plug-ins and MinGW's runtime), the icon of the Start menu entry
# and licenses\ with the licence texts of all of it. windeployqt cannot run here, so the list is
# ours.
install(TARGETS velora_apps RUNTIME DESTINATION .)
install(TARGETS engine RUNTIME DESTINATION . LIBRARY DESTINATION . ARCHIVE EXCLUDE_FROM_ALL)
install(TARGETS app RUNTIME DESTINATION data LIBRARY DESTINATION data ARCHIVE EXCLUDE_FROM_ALL)
velora_install_packaged_data()

if(NOT VELORA_WIN_QT_PREFIX)
  message(FATAL_ERROR "VELORA_WIN_QT_PREFIX names no cross-built Qt (see scripts/build-windows.sh)")
endif()

set(velora_qt_dlls Qt6Core Qt6Gui Qt6Widgets Qt6Network Qt6Svg Qt6Multimedia Qt6MultimediaWidgets
                   Qt6Concurrent)
foreach(dll IN LISTS velora_qt_dlls)
  install(FILES ${VELORA_WIN_QT_PREFIX}/bin/${dll}.dll DESTINATION .)
endforeach()
file(GLOB velora_prefix_dlls ${VELORA_WIN_QT_PREFIX}/bin/libQCoro6*.dll
     ${VELORA_WIN_QT_PREFIX}/bin/libgumbo.dll)
install(FILES ${velora_prefix_dlls} DESTINATION .)

# Plug-ins Qt looks for beside the program: the window system, the native style, TLS through
# Schannel, picture formats, SVG icons and Media Foundation playback. There is no connectivity
# plug-in (the Network List Manager one is not built): the program reads the network
# interfaces itself.
foreach(kind platforms styles tls imageformats iconengines multimedia)
  file(GLOB velora_plugins ${VELORA_WIN_QT_PREFIX}/plugins/${kind}/*.dll)
  if(NOT velora_plugins)
    message(FATAL_ERROR "No ${kind} plug-ins in ${VELORA_WIN_QT_PREFIX}/plugins/${kind}")
  endif()
  install(DIRECTORY ${VELORA_WIN_QT_PREFIX}/plugins/${kind} DESTINATION . FILES_MATCHING PATTERN "*.dll")
endforeach()

# MinGW's C++ runtime, shared by the program, the engine, the module and Qt.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE velora_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${velora_runtime}" OR NOT EXISTS "${velora_runtime}")
    message(FATAL_ERROR "MinGW runtime ${dll} not found")
  endif()
  install(FILES ${velora_runtime} DESTINATION .)
endforeach()

# The installer's and the Start menu entry's icon, in the usual sizes (cmake/AppIcons.cmake).
install(FILES ${VELORA_ICON_ICO} DESTINATION .)

# Licence texts of everything in the folder (cmake/WindowsNotices.cmake).
include(WindowsNotices)
install(DIRECTORY ${VELORA_NOTICES_DIR}/ DESTINATION licenses)

# The version, for scripts/build-windows.sh: the text and the four numbers of the installer,
# then its copyright line.
file(WRITE ${CMAKE_BINARY_DIR}/velora-version.txt
     "${VELORA_VERSION_TEXT} ${VELORA_VERSION_QUAD} ${VELORA_COPYRIGHT}\n")
