# The MinGW-w64 cross toolchain with a cross-built Qt prefix: set VELORA_WIN_QT_PREFIX (cache or
# environment) to the folder Qt for Windows was installed into.
include(${CMAKE_CURRENT_LIST_DIR}/../runner/win32/cross/mingw-w64-x86_64.cmake)

if(NOT VELORA_WIN_QT_PREFIX AND DEFINED ENV{VELORA_WIN_QT_PREFIX})
  set(VELORA_WIN_QT_PREFIX $ENV{VELORA_WIN_QT_PREFIX})
endif()
if(VELORA_WIN_QT_PREFIX)
  # try_compile projects get their own cache: hand the prefix on to them.
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELORA_WIN_QT_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${VELORA_WIN_QT_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
