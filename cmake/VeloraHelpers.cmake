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

# Runs every test of the current folder in the test run's own home (made afresh before the first
# test and removed after the last, see tests/support/test_home.cmake): HOME, the XDG folders and
# so the data folder, the preferences and the caches of the program under test all lie in it,
# never in the user's real ones. A VELORA_DATA_DIR of the developer's shell is dropped.
function(velora_use_test_home)
  set(home ${CMAKE_BINARY_DIR}/test_home)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests test_home.create test_home.remove)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED velora_test_home)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      HOME=set:${home}
      XDG_CONFIG_HOME=set:${home}/.config
      XDG_DATA_HOME=set:${home}/.local/share
      XDG_STATE_HOME=set:${home}/.local/state
      XDG_CACHE_HOME=set:${home}/.cache
      VELORA_TEST_HOME=set:${home}
      VELORA_DATA_DIR=unset:)
  endforeach()
endfunction()
