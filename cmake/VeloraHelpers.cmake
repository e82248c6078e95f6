# Shared compiler settings for every target of the project.
function(velora_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(VELORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC 12 reports these inside Qt's container headers at -O2 where no fault exists.
      target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized -Wno-error=dangling-pointer)
    endif()
  endif()
endfunction()

# Collects every .cpp below the given folders (new files join the build without editing CMake).
function(velora_collect_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
