# The program's one version, read by the main build and by the inner Windows host build: the
# release "1.0.0" and its build number 19 give "1.0.0+19" (the program's resources, the
# installer's name and fields, the Debian package) and 1.0.0.19 where Windows wants four numbers.
set(VELORA_VERSION 1.0.0)
set(VELORA_BUILD_NUMBER 19)
set(VELORA_VERSION_TEXT "${VELORA_VERSION}+${VELORA_BUILD_NUMBER}")
set(VELORA_COPYRIGHT "Copyright (C) 2026 com.velora")
set(VELORA_VERSION_QUAD "${VELORA_VERSION}.${VELORA_BUILD_NUMBER}")
string(REPLACE "." ", " VELORA_VERSION_COMMAS "${VELORA_VERSION_QUAD}")

# Writes velora_version.h into `dir` for the resource compiler.
function(velora_write_version_header dir)
  file(CONFIGURE OUTPUT ${dir}/velora_version.h CONTENT
       "#pragma once\n#define VELORA_VERSION_NUMBER ${VELORA_VERSION_COMMAS}\n#define VELORA_VERSION_TEXT \"${VELORA_VERSION_TEXT}\"\n#define VELORA_COPYRIGHT \"${VELORA_COPYRIGHT}\"\n")
endfunction()

# Gives a Windows library of ours (`target`, shipped as `file_name`) its version block.
function(velora_add_version_resource target description file_name)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_version)
  velora_write_version_header(${dir})
  file(CONFIGURE OUTPUT ${dir}/${target}_version.rc CONTENT
       "#define VELORA_FILE_DESCRIPTION \"${description}\"\n#define VELORA_INTERNAL_NAME \"${target}\"\n#define VELORA_ORIGINAL_FILENAME \"${file_name}\"\n#define VELORA_FILE_TYPE VFT_DLL\n#include \"version_info.rc\"\n")
  target_sources(${target} PRIVATE ${dir}/${target}_version.rc)
  set_property(SOURCE ${dir}/${target}_version.rc TARGET_DIRECTORY ${target} APPEND PROPERTY
               INCLUDE_DIRECTORIES ${dir} ${CMAKE_SOURCE_DIR}/runner/win32/resources)
endfunction()
