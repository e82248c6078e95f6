# The home of one test run: `-DHOME=<folder> -DMODE=create` makes it afresh, readable by the
# user alone; `-DMODE=remove` removes it with whatever the tests left in it.
if(NOT HOME)
  message(FATAL_ERROR "test_home.cmake needs -DHOME=<folder>")
endif()
file(REMOVE_RECURSE ${HOME})
if(MODE STREQUAL "create")
  file(MAKE_DIRECTORY ${HOME})
  file(CHMOD ${HOME} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
