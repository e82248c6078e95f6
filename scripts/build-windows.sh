#!/usr/bin/env bash
# Builds the program for 64-bit Windows. On first use it unpacks the packed cache of this recipe
# or else cross-builds Qt 6.4.2 (from Debian's source packages), QtSvg, QtHttpServer, QCoro and
# gumbo into a cache folder (about 3 CPU-hours; reused by every later run), then the engine, the
# module and the host program over them, lays out a ready folder and packs it into the installer.
# Usage: scripts/build-windows.sh [--env FILE] [--deps-only | --cache-ready | --with-tests]
#   --env FILE            the .env the ready folder and the installer ship (data\app_assets\.env),
#                         exactly as it is; without it (and without VELORA_PACKAGE_ENV) they ship
#                         none and the installed program stops at start-up saying so
#   --cache-ready         only tell (exit status) whether the cross-built libraries are cached
#                         (unpacking the packed cache if there is one for this recipe)
#   --with-tests          also cross-build the tests that run under Wine (tests/windows)
#   VELORA_WIN_CACHE      cache of the cross-built libraries (default ~/.cache/velora-windows)
#   VELORA_WIN_PACKED     folder of packed caches (<cache key>.tar.xz, digests in SHA256SUMS),
#                         unpacked instead of building (default ../shared/windows-cache)
#   VELORA_THIRD_PARTY    folder of the upstream archives Debian's mirror lacks
#                         (default ../shared/third_party beside the checkout)
#   VELORA_JOBS           parallel compile jobs (default 4)
#   VELORA_WIN_BUILD_DIR  the project's Windows build (default build/windows)
# Results: <build>/velora-apps/ (the ready folder) and the installer,
# <build>/velora-setup-<version>.exe (with a .env) or velora-setup-<version>-no-env.exe (without),
# whose path <build>/last-installer.txt holds.
set -euo pipefail
VELORA_SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=windows/deps.sh
. "$VELORA_SOURCE_DIR/scripts/windows/deps.sh"

usage="usage: scripts/build-windows.sh [--env FILE] [--deps-only | --cache-ready | --with-tests]"
mode=program
while (($#)); do
  case "$1" in
  --env)
    [[ $# -ge 2 && -f "$2" ]] || die "--env names no file: ${2:-}"
    VELORA_PACKAGE_ENV=$(realpath "$2")
    export VELORA_PACKAGE_ENV
    shift 2
    ;;
  --deps-only | --cache-ready | --with-tests)
    [[ "$mode" == program ]] || die "--$mode and $1 do not go together ($usage)"
    mode=${1#--}
    shift
    ;;
  *) die "unknown argument $1 ($usage)" ;;
  esac
done
if [[ "$mode" == cache-ready ]]; then
  velora_unpack_deps
  [[ -f "$VELORA_DEPS_DIR/.complete" ]]
  exit
fi
velora_build_deps
[[ "$mode" == deps-only ]] && exit 0
with_tests=OFF
[[ "$mode" == with-tests ]] && with_tests=ON

build="${VELORA_WIN_BUILD_DIR:-$VELORA_SOURCE_DIR/build/windows}"
ready="$build/velora-apps"

start=$SECONDS
log "building the program for Windows in $build"
mkdir -p "$build"
export VELORA_WIN_QT_PREFIX
cmake -S "$VELORA_SOURCE_DIR" -B "$build" --preset windows -DVELORA_BUILD_TESTS="$with_tests" \
  >"$build.configure.log" 2>&1 ||
  {
    tail -n 40 "$build.configure.log" >&2
    die "configuring the Windows build failed (log: $build.configure.log)"
  }
nice -n 5 cmake --build "$build" --parallel "$VELORA_JOBS"
# The version text ("1.0.0+19"), its four numbers and the copyright, from cmake/VeloraVersion.cmake.
read -r version version_quad copyright <"$build/velora-version.txt"
# One without a .env is named so, and never taken for (or written over) one that has it.
if [[ -n "${VELORA_PACKAGE_ENV:-}" ]]; then
  installer="$build/velora-setup-$version.exe"
  log "the installer ships $VELORA_PACKAGE_ENV as its .env"
else
  installer="$build/velora-setup-$version-no-env.exe"
  log "no .env given (--env FILE): the installer ships none, and the installed program stops at start-up until the student places one in AppData\\Local\\com.velora\\velora_apps"
fi

rm -rf "$ready"
cmake --install "$build" --prefix "$ready" >/dev/null
find "$ready" -type f \( -name '*.exe' -o -name '*.dll' -o -name '*.so' \) \
  -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
log "ready folder: $ready ($(du -sm "$ready" | cut -f1) MB, $(find "$ready" -type f | wc -l) files)"

# The installer's file lists, so that the uninstaller removes exactly what was installed.
lists="$build/nsis"
rm -rf "$lists" && mkdir -p "$lists"
nsis_path() { sed 's/\$/$$/g; s|/|\\|g' <<<"$1"; }
{
  (cd "$ready" && find . -type d | sort) | while read -r dir; do
    rel="${dir#.}"
    echo "SetOutPath \"\$INSTDIR$(nsis_path "$rel")\""
    find "$ready/$dir" -maxdepth 1 -type f | sort | while read -r file; do
      echo "File \"$(sed 's/\$/$$/g' <<<"$file")\""
    done
  done
  echo 'SetOutPath "$INSTDIR"'
} >"$lists/install_files.nsh"
{
  (cd "$ready" && find . -type f | sort) | while read -r file; do
    echo "Delete \"\$INSTDIR$(nsis_path "${file#.}")\""
  done
  (cd "$ready" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    echo "RMDir \"\$INSTDIR$(nsis_path "${dir#.}")\""
  done
} >"$lists/uninstall_files.nsh"

makensis -V2 -DVERSION="$version" -DVERSION_QUAD="$version_quad" -DCOPYRIGHT="$copyright" -DICON="$ready/velora-apps.ico" \
  -DNOTICES="$ready/licenses/README.txt" -DFILE_LISTS="$lists" -DOUTFILE="$installer" \
  "$VELORA_SOURCE_DIR/packaging/windows/velora.nsi" ||
  die "makensis failed"
echo "$installer" >"$build/last-installer.txt"
log "installer: $installer ($(du -m "$installer" | cut -f1) MB); project build and packing took $((SECONDS - start)) s"
