#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine session of its own: a silent install puts the
# program into Program Files with a Start menu entry, an uninstaller and the licence texts; the
# installed program, started as from the Start menu, starts with the .env the installer carries
# or, when it carries none, stops saying why; installing again over it first removes the
# installed version; the silent uninstall refuses while the program runs (exit code 2, nothing
# removed) and otherwise leaves nothing behind.
#   installer_test.sh INSTALLER STATE_DIR wine_session.sh
# INSTALLER is velora-setup-<version>[-no-env].exe or the build's last-installer.txt naming it.
set -euo pipefail

installer=$1
[[ "$installer" == *.txt && -f "$installer" ]] && installer=$(cat "$installer")
installer=$(realpath -m "$installer")
state=$(realpath -m "$2")
session=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[[ -f "$installer" ]] || fail "no installer at $installer"

"$session" start "$state" >/dev/null
trap '"$session" stop "$state"' EXIT
prefix="$state/prefix"
install_dir="$prefix/drive_c/Program Files/Velora Apps"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velora Apps.lnk"
wine_run() { "$session" run "$state" "$@"; }

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

wine_run "$installer" /S </dev/null >"$state/install.log" 2>&1 || fail "the installer failed: $(cat "$state/install.log")"
wait_for 120 test -f "$install_dir/uninstall.exe" || fail "nothing was installed into $install_dir"
[[ -f "$install_dir/velora_apps.exe" ]] || fail "the program is not installed"
[[ -f "$install_dir/velora_engine.dll" ]] || fail "the engine is not installed"
[[ -f "$install_dir/data/app.so" ]] || fail "the module is not installed"
[[ -f "$install_dir/platforms/qwindows.dll" ]] || fail "the window system plug-in is not installed"
[[ -d "$install_dir/data/app_assets/assets/fonts" ]] || fail "the module's assets are not installed"
[[ -f "$shortcut" ]] || fail "no Start menu entry"
[[ -f "$install_dir/velora-apps.ico" ]] || fail "the Start menu entry's icon is not installed"
for notice in README.txt qt/LGPL-3.0-only.txt qt/GPL-3.0-only.txt gumbo/COPYING qcoro/MIT.txt \
  fonts/OFL.txt qtbase-freetype/LICENSE.txt qtbase-libjpeg/LICENSE \
  qtsvg-patches/0001-CVE-2023-32573-initialise-units-per-em.patch; do
  [[ -f "$install_dir/licenses/$notice" ]] || fail "the licence text licenses/$notice is not installed"
done
# Every component the notices list has its folder beside them.
while read -r folder; do
  [[ -d "$install_dir/licenses/$folder" ]] || fail "the notices name licenses/$folder, which is not installed"
done < <(sed -n 's/^\([A-Za-z0-9_.+-]*\) | .*/\1/p' "$install_dir/licenses/README.txt")
grep -q "not been chosen yet" "$install_dir/licenses/README.txt" || fail "the notices do not mark the program's own licence"
wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VeloraApps' \
  </dev/null >"$state/reg.log" 2>&1 || fail "no uninstall entry in the registry"
grep -q "UninstallString" "$state/reg.log" || fail "the uninstall entry has no command"
installed_files=$(find "$install_dir" -type f | wc -l)
echo "installed $installed_files files into Program Files"

# The installed program, started as from its Start menu entry with nothing injected: it starts
# with the .env the installer carries, or stops and says that there is none.
data="$state/data"
rm -rf "$data" && mkdir -p "$data"
start_installed() {
  VELORA_STARTUP_PROBE=exit VELORA_DATA_DIR="Z:$data" "$@" \
    timeout 300 "$session" run "$state" "C:\\Program Files\\Velora Apps\\velora_apps.exe" \
    </dev/null >"$state/program.log" 2>&1
}
if [[ -f "$install_dir/data/app_assets/.env" ]]; then
  start_installed || fail "the installed program did not end well: $(cat "$state/program.log")"
  echo "the installer carries a .env; the program started with it"
else
  if start_installed; then
    fail "the program without a .env did not stop: $(cat "$state/program.log")"
  fi
  # It names the student's own data folder, which needs no administrator, not Program Files.
  grep -qF "start-up stopped: The configuration file Z:$data/.env is missing" "$state/program.log" ||
    fail "the program without a .env did not say where it belongs: $(cat "$state/program.log")"
  echo "the installer carries no .env; the program stopped saying: $(grep -F 'start-up stopped' "$state/program.log")"
  # With one placed there (no service is reached before the first frame) it starts.
  printf 'BASE_URL=http://127.0.0.1:9/api/\nX_API_KEY=test\nSTORAGE_URL=http://127.0.0.1:9/\nIP_ECHO_URL=http://127.0.0.1:9/ip\n' >"$data/.env"
  start_installed || fail "the installed program did not end well: $(cat "$state/program.log")"
fi
grep -q "velora-startup-ms" "$state/program.log" || fail "the installed program drew no frame: $(cat "$state/program.log")"
echo "the installed program started: $(grep velora-startup-ms "$state/program.log")"

# Installing again over it: the installed version goes first, through its own uninstaller; the
# same files are there afterwards and nothing twice.
wine_run "$installer" /S </dev/null >"$state/reinstall.log" 2>&1 || fail "installing again failed: $(cat "$state/reinstall.log")"
wait_for 120 test -f "$install_dir/velora_apps.exe" || fail "installing again left no program"
[[ $(find "$install_dir" -type f | wc -l) -eq $installed_files ]] ||
  fail "installing again changed the installed files: $(find "$install_dir" -type f | wc -l) instead of $installed_files"

# The silent uninstall as Windows records it (QuietUninstallString) runs in place, so whoever
# starts it learns how it ended. Run from a batch file: the command line goes over unchanged.
wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VeloraApps' /v QuietUninstallString \
  </dev/null >"$state/reg.log" 2>&1 || fail "no silent uninstall command in the registry"
quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' "$state/reg.log" | tr -d '\r')
[[ "$quiet" == '"C:\Program Files\Velora Apps\uninstall.exe" /S _?=C:\Program Files\Velora Apps' ]] ||
  fail "the silent uninstall command does not run in place: $quiet"
printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$quiet" >"$state/quiet-uninstall.cmd"
uninstall_silently() {
  wine_run cmd /c "Z:${state//\//\\}\\quiet-uninstall.cmd" </dev/null >"$state/uninstall.log" 2>&1
}

# While the program runs it refuses, says so in its exit code and removes nothing.
VELORA_STARTUP_PROBE=1 VELORA_DATA_DIR="Z:$data" \
  "$session" run "$state" "C:\Program Files\Velora Apps\velora_apps.exe" </dev/null >"$state/running.log" 2>&1 &
running=$!
wait_for 120 grep -q "velora-startup-ms" "$state/running.log" ||
  fail "the installed program did not start: $(cat "$state/running.log")"
status=0
uninstall_silently || status=$?
[[ $status -eq 2 ]] || fail "the silent uninstall while the program runs ended with $status, not 2"
[[ $(find "$install_dir" -type f | wc -l) -eq $installed_files ]] ||
  fail "the refused uninstall removed files: $(find "$install_dir" -type f | wc -l) of $installed_files left"
echo "the silent uninstall while the program runs ended with 2 and removed nothing"
kill "$running"
wait "$running" 2>/dev/null || true

uninstall_silently || fail "the silent uninstall failed: $(cat "$state/uninstall.log")"
# Its own file goes last, removed by a copy once it has ended.
wait_for 60 test ! -e "$install_dir" || fail "left behind: $(find "$install_dir" | head -n 20)"
[[ ! -e "$shortcut" ]] || fail "the Start menu entry is left"
if wine_run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VeloraApps' \
  </dev/null >/dev/null 2>&1; then
  fail "the uninstall entry is left in the registry"
fi
echo "installer test passed: install, start, uninstall; nothing left in Program Files"
