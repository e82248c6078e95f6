# The tests the Windows build cross-builds and the Linux build runs under Wine: every unit test
# and the sign-in flow, less those that test a Linux-only layer (each with its reason).
set(VELORA_WINE_TESTS_LEFT_OUT
    # The Linux keyring over D-Bus; the Windows secure store is the DPAPI file.
    tst_secure_store_keychain)

function(velora_wine_test_sources out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/tst_*.cpp)
  list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/e2e/tst_signin_flow.cpp)
  set(kept)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    if(NOT name IN_LIST VELORA_WINE_TESTS_LEFT_OUT)
      list(APPEND kept ${src})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()
