# The program's icon in every size the desktops ask for, drawn at configure time from the one
# drawing (runner/win32/resources/draw_app_icon.py): the hicolor theme PNGs for Linux and an
# icon file with the usual sizes for the Windows installer and Start menu entry.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VELORA_ICON_SIZES 16 24 32 48 64 128 256)
set(VELORA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VELORA_ICON_ICO ${VELORA_ICON_DIR}/velora-apps.ico)
set(velora_icon_script ${CMAKE_SOURCE_DIR}/runner/win32/resources/draw_app_icon.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${velora_icon_script})

file(SHA256 ${velora_icon_script} velora_icon_digest)
set(velora_icon_stamp ${VELORA_ICON_DIR}/drawn-by-${velora_icon_digest})
if(NOT EXISTS ${velora_icon_stamp})
  file(REMOVE_RECURSE ${VELORA_ICON_DIR})
  foreach(size IN LISTS VELORA_ICON_SIZES)
    set(png ${VELORA_ICON_DIR}/hicolor/${size}x${size}/apps/velora-apps.png)
    get_filename_component(folder ${png} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    execute_process(COMMAND ${Python3_EXECUTABLE} ${velora_icon_script} ${png} ${size}
                    RESULT_VARIABLE drawn)
    if(NOT drawn EQUAL 0)
      message(FATAL_ERROR "drawing the ${size} px icon failed")
    endif()
  endforeach()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${velora_icon_script} ${VELORA_ICON_ICO}
                          16 24 32 48 64 256 RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "drawing the icon file failed")
  endif()
  file(TOUCH ${velora_icon_stamp})
endif()
