# The program's one version, read by the main build and by the inner Windows host build: the
# release "1.0.0" and its build number 19 give "1.0.0+19" (the program's resources, the
# installer's name and fields, the Debian package) and 1.0.0.19 where Windows wants four numbers.
set(VELORA_VERSION 1.0.0)
set(VELORA_BUILD_NUMBER 19)
set(VELORA_VERSION_TEXT "${VELORA_VERSION}+${VELORA_BUILD_NUMBER}")
set(VELORA_VERSION_QUAD "${VELORA_VERSION}.${VELORA_BUILD_NUMBER}")
string(REPLACE "." ", " VELORA_VERSION_COMMAS "${VELORA_VERSION_QUAD}")

# Writes velora_version.h into `dir` for the resource compiler.
function(velora_write_version_header dir)
  file(CONFIGURE OUTPUT ${dir}/velora_version.h CONTENT
       "#pragma once\n#define VELORA_VERSION_NUMBER ${VELORA_VERSION_COMMAS}\n#define VELORA_VERSION_TEXT \"${VELORA_VERSION_TEXT}\"\n")
endfunction()
