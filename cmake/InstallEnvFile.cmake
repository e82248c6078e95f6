# Runs at install and packing time: ships the chosen ".env" exactly as it is, or none, and says
# which.
if(DEFINED ENV{VELORA_PACKAGE_ENV})
  set(velora_env_file "$ENV{VELORA_PACKAGE_ENV}")
else()
  set(velora_env_file "${velora_package_env_default}")
endif()
if(velora_env_file STREQUAL "")
  message(NOTICE "velora: no .env packed (set VELORA_PACKAGE_ENV): the installed program "
                 "stops at start-up until the user places one in their own data folder "
                 "(com.velora/velora_apps/.env)")
  return()
endif()
if(NOT EXISTS "${velora_env_file}" OR IS_DIRECTORY "${velora_env_file}")
  message(FATAL_ERROR "velora: VELORA_PACKAGE_ENV names no file: ${velora_env_file}")
endif()
message(NOTICE "velora: packing ${velora_env_file} as data/app_assets/.env")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/data/app_assets" TYPE FILE RENAME .env
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES "${velora_env_file}")
