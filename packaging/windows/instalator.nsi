; The installer of the Windows programs, made by scripts/windows.sh:
;   makensis -DWERSJA=1.0.0 -DZRODLO=<folder of the zip's content> -DWYJSCIE=<setup.exe> instalator.nsi
; Per user, without administrator rights: into %LOCALAPPDATA%\Programs, with a Start-menu entry, an
; uninstaller, and the entry in Programs and Features under HKCU.
; A 64-bit installer for 64-bit programs: Windows on x64 runs it natively, and Wine without its 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NAZWA "Veltra Config Tool"
!define KLUCZ "Software\Microsoft\Windows\CurrentVersion\Uninstall\VeltraConfigTool"

Name "${NAZWA} ${WERSJA}"
OutFile "${WYJSCIE}"
InstallDir "$LOCALAPPDATA\Programs\${NAZWA}"
InstallDirRegKey HKCU "${KLUCZ}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${WERSJA}.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAZWA}"
VIAddVersionKey /LANG=0 "ProductVersion" "${WERSJA}"
VIAddVersionKey /LANG=0 "FileVersion" "${WERSJA}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAZWA} installer"
VIAddVersionKey /LANG=0 "LegalCopyright" "Veltra Config Tool developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Polish.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"

Section "Program"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${ZRODLO}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${NAZWA}"
  CreateShortcut "$SMPROGRAMS\${NAZWA}\${NAZWA}.lnk" "$INSTDIR\veltraConfigTool.exe"
  CreateShortcut "$SMPROGRAMS\${NAZWA}\Uninstall ${NAZWA}.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${KLUCZ}" "DisplayName" "${NAZWA}"
  WriteRegStr HKCU "${KLUCZ}" "DisplayVersion" "${WERSJA}"
  WriteRegStr HKCU "${KLUCZ}" "Publisher" "Veltra Config Tool developers"
  WriteRegStr HKCU "${KLUCZ}" "DisplayIcon" "$INSTDIR\veltraConfigTool.exe"
  WriteRegStr HKCU "${KLUCZ}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KLUCZ}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KLUCZ}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KLUCZ}" "NoModify" 1
  WriteRegDWORD HKCU "${KLUCZ}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${NAZWA}\${NAZWA}.lnk"
  Delete "$SMPROGRAMS\${NAZWA}\Uninstall ${NAZWA}.lnk"
  RMDir "$SMPROGRAMS\${NAZWA}"
  ; Only what the installer put there: the user's logs, copies and names stay in %LOCALAPPDATA%.
  !include "${LISTA_PLIKOW}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${KLUCZ}"
SectionEnd
