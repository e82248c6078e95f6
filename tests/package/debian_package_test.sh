#!/usr/bin/env bash
# The Debian package: cpack makes velora-apps_<version>_amd64.deb from this build; its contents
# and dependencies are what a Debian machine needs, and the program unpacked into a fresh folder
# starts with its module to the splash's first frame.
#   debian_package_test.sh BUILD_DIR VERSION WORK_DIR
set -euo pipefail
build=$(realpath "$1")
version=$2
work=$(realpath -m "$3")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work" && mkdir -p "$work"
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -n 30 "$work/cpack.log")"
deb="$work/out/velora-apps_${version}_amd64.deb"
[[ -f "$deb" ]] || fail "no $deb: $(ls "$work/out")"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) kB"

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in /opt/velora-apps/velora_apps /opt/velora-apps/libvelora_engine.so \
  /opt/velora-apps/data/app.so /opt/velora-apps/data/app_assets/assets/fonts/ \
  /usr/bin/velora-apps /usr/share/applications/velora-apps.desktop \
  /usr/share/icons/hicolor/48x48/apps/velora-apps.png; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
# Nothing of the build machine's folders, tests or the development service.
if grep -E 'velora_devservice|/tst_|/build/' "$work/contents"; then
  fail "the package carries build or test files"
fi

[[ "$(dpkg-deb --field "$deb" Package)" == velora-apps ]] || fail "wrong package name"
[[ "$(dpkg-deb --field "$deb" Architecture)" == amd64 ]] || fail "wrong architecture"
depends=$(dpkg-deb --field "$deb" Depends)
for dependency in libqt6core6 libqt6widgets6 libqt6network6 libqt6multimedia6 qt6-qpa-plugins; do
  grep -q "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

root="$work/root"
dpkg-deb --extract "$deb" "$root"
grep -q '^Exec=velora-apps$' "$root/usr/share/applications/velora-apps.desktop" || fail "desktop entry does not start the launcher"
grep -q '^Icon=velora-apps$' "$root/usr/share/applications/velora-apps.desktop" || fail "desktop entry names another icon"
grep -q 'exec /opt/velora-apps/velora_apps' "$root/usr/bin/velora-apps" || fail "the launcher starts something else"
[[ -x "$root/usr/bin/velora-apps" ]] || fail "the launcher is not executable"

# The unpacked program, away from the build folder, to its first frame and out.
env_file="$work/.env"
printf 'BASE_URL=http://127.0.0.1:9/api/\nX_API_KEY=test\nSTORAGE_URL=http://127.0.0.1:9/\nIP_ECHO_URL=http://127.0.0.1:9/ip\n' >"$env_file"
mkdir -p "$work/data"
output=$(cd / && VELORA_ENV_FILE="$env_file" VELORA_DATA_DIR="$work/data" VELORA_STARTUP_PROBE=exit \
  QT_QPA_PLATFORM=offscreen timeout 120 "$root/opt/velora-apps/velora_apps" 2>&1) ||
  fail "the unpacked program did not end well: $output"
grep -q "velora-startup-ms" <<<"$output" || fail "the unpacked program drew no first frame: $output"
echo "Debian package test passed: $(grep velora-startup-ms <<<"$output")"
