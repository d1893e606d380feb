; busdesk-setup.exe: installs busdesk.exe under Program Files for every user, with a Start menu
; shortcut and an uninstaller. makensis is given BUSDESK_EXE (the program file), BUSDESK_ICON,
; BUSDESK_VERSION and OUTFILE.
Unicode true
Target amd64-unicode  ; busdesk.exe is x86-64 alone, and so is its installer
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define PRODUCT "busdesk"
!define SHORTCUT "Справочная автобусного парка"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\busdesk"

Name "${SHORTCUT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${BUSDESK_VERSION}"

!define MUI_ICON "${BUSDESK_ICON}"
!define MUI_UNICON "${BUSDESK_ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${BUSDESK_VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "${SHORTCUT}: установка"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${BUSDESK_VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${BUSDESK_VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "busdesk"

; For every user of the desk.
Function .onInit
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "busdesk"
    SetOutPath "$INSTDIR"
    File "${BUSDESK_EXE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${SHORTCUT}.lnk" "$INSTDIR\busdesk.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${SHORTCUT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\busdesk.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${BUSDESK_VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Records and results files live wherever the operator put them and are never touched here.
Section "Uninstall"
    Delete "$SMPROGRAMS\${SHORTCUT}.lnk"
    Delete "$INSTDIR\busdesk.exe"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
