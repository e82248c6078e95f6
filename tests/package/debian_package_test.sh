#!/usr/bin/env bash
# The Debian package: cpack makes velora-apps_<version>_amd64.deb from this build. Packed without
# a chosen .env it carries none (not even one lying in the build's asset folder) and the unpacked
# program stops at start-up saying so; packed with VELORA_PACKAGE_ENV it carries exactly that
# file and starts with it, away from the build folder, to the splash's first frame. Both carry
# the copyright file, the changelog and the licence texts, and lintian finds no error but the
# /opt layout.
#   debian_package_test.sh BUILD_DIR VERSION WORK_DIR MAINTAINER
set -euo pipefail
build=$(realpath "$1")
version=$2
work=$(realpath -m "$3")
maintainer=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work" && mkdir -p "$work"
# A developer's .env in the build's asset folder must stay out of the package.
stray="$build/data/app_assets/.env"
if [[ ! -e "$stray" ]]; then
  printf 'BASE_URL=http://stray.invalid/\nX_API_KEY=stray-key\n' >"$stray"
  trap 'rm -f "$stray"' EXIT
fi

# pack NAME [VELORA_PACKAGE_ENV]: the package into $work/NAME; prints its path.
pack() {
  local out="$work/$1"
  mkdir -p "$out"
  (cd "$work" && if [[ -n "${2:-}" ]]; then export VELORA_PACKAGE_ENV=$2; else unset VELORA_PACKAGE_ENV; fi &&
    cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) ||
    fail "cpack failed: $(tail -n 30 "$out/cpack.log")"
  local deb="$out/velora-apps_${version}_amd64.deb"
  [[ -f "$deb" ]] || fail "no $deb: $(ls "$out")"
  echo "$deb"
}
deb=$(pack without-env)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) kB"

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
doc=/usr/share/doc/velora-apps
for path in /opt/velora-apps/velora_apps /opt/velora-apps/libvelora_engine.so \
  /opt/velora-apps/data/app.so /opt/velora-apps/data/app_assets/assets/fonts/ \
  /usr/bin/velora-apps /usr/share/applications/velora-apps.desktop \
  $doc/copyright $doc/changelog.gz $doc/notices/README.txt $doc/notices/fonts/OFL.txt \
  $doc/notices/qcoro/copyright; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
for size in 16 24 32 48 64 128 256; do
  grep -qxF "/usr/share/icons/hicolor/${size}x${size}/apps/velora-apps.png" "$work/contents" ||
    fail "the package lacks the ${size} px icon"
done
if grep -E '/\.env' "$work/contents"; then
  fail "packed without a chosen .env, the package carries one"
fi
# Nothing of the build machine's folders, tests or the development service.
if grep -E 'velora_devservice|/tst_|/build/' "$work/contents"; then
  fail "the package carries build or test files"
fi

[[ "$(dpkg-deb --field "$deb" Package)" == velora-apps ]] || fail "wrong package name"
[[ "$(dpkg-deb --field "$deb" Version)" == "$version" ]] || fail "wrong version: $(dpkg-deb --field "$deb" Version)"
[[ "$(dpkg-deb --field "$deb" Maintainer)" == "$maintainer" ]] ||
  fail "the maintainer is not the setting's: $(dpkg-deb --field "$deb" Maintainer)"
[[ $(dpkg-deb --field "$deb" Description | wc -l) -gt 3 ]] || fail "the description has no body"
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

grep -q '^StartupWMClass=velora_apps$' "$root/usr/share/applications/velora-apps.desktop" || fail "desktop entry names no window class"
zcat "$root$doc/changelog.gz" | head -n 1 | grep -qF "velora-apps ($version)" || fail "the changelog is not for $version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$root$doc/copyright" ||
  fail "the copyright file is not machine-readable"
grep -q 'not been chosen yet' "$root$doc/notices/README.txt" || fail "the notices do not mark the program's own licence"

if command -v lintian >/dev/null; then
  # The layout under /opt is a fair choice for a package from outside the archive.
  lintian --suppress-tags dir-or-file-in-opt "$deb" >"$work/lintian.log" 2>&1 || true
  if grep '^E:' "$work/lintian.log"; then
    fail "lintian reports errors (all in $work/lintian.log)"
  fi
  echo "lintian: no errors ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"
else
  echo "lintian is not installed: not run"
fi

# Started with nothing injected, away from the build folder: without a .env it stops and says so.
mkdir -p "$work/data"
start_unpacked() {
  (cd / && VELORA_DATA_DIR="$work/data" VELORA_STARTUP_PROBE=exit QT_QPA_PLATFORM=offscreen \
    timeout 120 "$1/opt/velora-apps/velora_apps" 2>&1)
}
unset VELORA_ENV_FILE
if output=$(start_unpacked "$root"); then
  fail "the program without a .env did not stop: $output"
fi
grep -q "start-up stopped: .*\.env" <<<"$output" || fail "the program without a .env did not say why it stopped: $output"

# Packed with a chosen .env: exactly that file, and the unpacked program starts with it (no service
# is reached before the first frame).
chosen="$work/chosen.env"
printf 'BASE_URL=http://127.0.0.1:9/api/\nX_API_KEY=test\nSTORAGE_URL=http://127.0.0.1:9/\nIP_ECHO_URL=http://127.0.0.1:9/ip\n' >"$chosen"
deb_with_env=$(pack with-env "$chosen")
root_with_env="$work/root-with-env"
dpkg-deb --extract "$deb_with_env" "$root_with_env"
cmp "$chosen" "$root_with_env/opt/velora-apps/data/app_assets/.env" || fail "the packed .env is not the chosen file"
output=$(start_unpacked "$root_with_env") || fail "the unpacked program did not end well: $output"
grep -q "velora-startup-ms" <<<"$output" || fail "the unpacked program drew no first frame: $output"
echo "Debian package test passed: without a .env it stops saying so; with one: $(grep velora-startup-ms <<<"$output")"
