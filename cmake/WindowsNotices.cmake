# The Windows folder's notices (cmake/ThirdPartyNotices.cmake): those collected from the
# libraries' sources when the prefix was built (scripts/windows/deps.sh), the fonts', and MinGW's
# runtime's from the Debian packages of the compiler that supplied it.
include(ThirdPartyNotices)
velora_notice_folder(${VELORA_WIN_QT_PREFIX}/share/velora-notices)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE velora_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(velora_runtime ${velora_runtime} REALPATH)
  execute_process(COMMAND dpkg-query --search ${velora_runtime} OUTPUT_VARIABLE owner
                  RESULT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  if(NOT found EQUAL 0 OR NOT EXISTS /usr/share/doc/${owner}/copyright)
    message(FATAL_ERROR "no Debian package with a copyright file supplies ${velora_runtime}")
  endif()
  list(APPEND velora_runtime_packages ${owner})
endforeach()
list(REMOVE_DUPLICATES velora_runtime_packages)
foreach(owner IN LISTS velora_runtime_packages)
  execute_process(COMMAND dpkg-query --show --showformat=\${Version} ${owner}
                  OUTPUT_VARIABLE owner_version)
  if(owner MATCHES "^gcc")
    set(licence "GPL-3.0-or-later WITH GCC-exception-3.1")
    set(what "libstdc++-6.dll and libgcc_s_seh-1.dll, from Debian's ${owner}")
  else()
    set(licence "MIT (the copyright file lists every part)")
    set(what "libwinpthread-1.dll, from Debian's ${owner}")
  endif()
  velora_notice(mingw-runtime-${owner} "${owner_version}" "${licence}" "${what}"
                FILES /usr/share/doc/${owner}/copyright)
endforeach()
# Qt6Svg.dll is QtSvg changed by our patches: they ship with it, as the LGPL asks.
file(GLOB velora_qtsvg_patches ${CMAKE_SOURCE_DIR}/scripts/windows/patches/qtsvg/*.patch)
if(NOT velora_qtsvg_patches)
  message(FATAL_ERROR "no QtSvg patches in scripts/windows/patches/qtsvg")
endif()
velora_notice(qtsvg-patches ${Qt6_VERSION} LGPL-3.0-only
              "our changes to the upstream QtSvg sources, built into Qt6Svg.dll"
              FILES ${velora_qtsvg_patches})
velora_write_notices_readme(
"The Qt libraries (Qt6*.dll and the plug-ins) are used under the GNU Lesser General Public
License version 3 (qt/LGPL-3.0-only.txt with qt/GPL-3.0-only.txt). They are separate DLLs: you
may replace them with your own build of Qt ${Qt6_VERSION}. Their sources are Debian's source
packages named in the qt line above (https://deb.debian.org/debian/pool/main/q/ and
https://snapshot.debian.org) and the upstream QtSvg ${Qt6_VERSION} archive
(https://download.qt.io/archive/qt/) with the changes in the qtsvg-patches folder. QCoro (https://github.com/qcoro/qcoro) and gumbo
(https://github.com/google/gumbo-parser) are built from their upstream release archives
unchanged; MinGW-w64's runtime from Debian's gcc-mingw-w64 and mingw-w64 packages.")
