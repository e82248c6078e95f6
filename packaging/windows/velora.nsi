; The Windows installer: the ready folder into Program Files, a Start menu entry, an uninstaller
; that takes away exactly what was installed. Made by scripts/build-windows.sh:
;   makensis -DVERSION=... -DVERSION_QUAD=... -DCOPYRIGHT=... -DICON=... -DNOTICES=...
;            -DFILE_LISTS=... -DOUTFILE=... velora.nsi
; VERSION is the program's version text ("1.0.0+19"), VERSION_QUAD its four numbers, COPYRIGHT
; the copyright line of the version blocks. FILE_LISTS holds install_files.nsh and
; uninstall_files.nsh, generated from the ready folder, so the uninstaller never removes a file
; it did not put there. NOTICES is the third-party notices page's text.

Unicode true
; The 32-bit stub cannot start under a 64-bit-only Windows prefix, and the program is 64-bit.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Velora Apps"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VeloraApps"
; The class of the program's main window (runner/win32): found, the program runs.
!define WINDOW_CLASS "RUNNER_WIN32_WINDOW"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "com.velora"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

LicenseText "Velora Apps ships these libraries under their own licences; the texts are in the licenses folder of the installation." "Next >"
LicenseData "${NOTICES}"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Asks the student to close a running program until it is closed or the installer is left.
; Silent: no one to ask, so it stops with an error.
!macro CLOSE_RUNNING_PROGRAM un
Function ${un}CloseRunningProgram
  check:
    FindWindow $0 "${WINDOW_CLASS}" ""
    StrCmp $0 0 done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY check
    SetErrorLevel 2
    Quit
  done:
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_PROGRAM ""
!insertmacro CLOSE_RUNNING_PROGRAM "un."

Function .onInit
  Call CloseRunningProgram
FunctionEnd

!include "FileFunc.nsh"

Function un.onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVE_UNINSTALLER" $R1
  IfErrors 0 remove_uninstaller
  Call un.CloseRunningProgram
  Return
  ; The copy an uninstaller that ran in place left behind (see RemoveItself): once that one has
  ; ended, its file and the then empty folder go.
  remove_uninstaller:
    StrCpy $R2 0
    retry:
      Delete "$INSTDIR\uninstall.exe"
      IfFileExists "$INSTDIR\uninstall.exe" 0 removed
      IntOp $R2 $R2 + 1
      IntCmp $R2 300 removed
      Sleep 100
      Goto retry
    removed:
    RMDir "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
    Quit
FunctionEnd

; Run in place (_?=), the uninstaller cannot delete its own file: a copy of it in the temporary
; folder does that once this one has ended. The installer removing an installed version says
; /KEEP_UNINSTALLER and deletes it itself, before it installs into the same folder.
Function un.RemoveItself
  StrCmp $EXEDIR $INSTDIR 0 done
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/KEEP_UNINSTALLER" $R1
  IfErrors 0 done
  GetTempFileName $R2
  CopyFiles /SILENT "$EXEPATH" $R2
  Exec '"$R2" /S /REMOVE_UNINSTALLER _?=$INSTDIR'
  done:
FunctionEnd

; An installed version goes first, through its own uninstaller, so none of its files stay.
Function RemoveInstalledVersion
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $R0 "" done
  IfFileExists "$R0\uninstall.exe" 0 done
  DetailPrint "Removing the installed version from $R0"
  ; _?= runs it in place and waits for it.
  ExecWait '"$R0\uninstall.exe" /S /KEEP_UNINSTALLER _?=$R0' $R1
  StrCmp $R1 0 +3
    MessageBox MB_OK|MB_ICONSTOP "The installed version of ${PRODUCT} could not be removed." /SD IDOK
    Abort
  Delete "$R0\uninstall.exe"
  RMDir "$R0"
  done:
FunctionEnd

Section "Program"
  SetShellVarContext all
  Call RemoveInstalledVersion
  SetOutPath "$INSTDIR"
  !include "${FILE_LISTS}/install_files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\velora_apps.exe" "" "$INSTDIR\velora-apps.ico"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "com.velora"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velora-apps.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  ; In place (_?=): the caller waits for it and gets its exit code (2 while the program runs);
  ; handed over to a copy of itself it would always report 0 at once.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !include "${FILE_LISTS}/uninstall_files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  Call un.RemoveItself
  ; Only empty once every installed file is gone; anything else the user put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
