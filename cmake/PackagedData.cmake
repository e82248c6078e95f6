# What both packages carry under data/: the module's assets and, only when one is named, the
# ".env" that picks the learning service. The build's own data/app_assets may hold a developer's
# ".env" with its key; only assets/ is taken from there.
set(VELORA_PACKAGE_ENV "" CACHE FILEPATH
    "The .env the packages ship as data/app_assets/.env; empty: none (VELORA_PACKAGE_ENV in the environment of cpack or cmake --install takes its place)")
if(VELORA_PACKAGE_ENV)
  message(STATUS "The packages ship ${VELORA_PACKAGE_ENV} as their .env")
else()
  message(STATUS "The packages ship no .env unless VELORA_PACKAGE_ENV names one at packing time")
endif()

function(velora_install_packaged_data)
  install(DIRECTORY ${VELORA_ASSET_DIR}/assets DESTINATION data/app_assets)
  install(CODE "set(velora_package_env_default [==[${VELORA_PACKAGE_ENV}]==])")
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallEnvFile.cmake)
endfunction()
