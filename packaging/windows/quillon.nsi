; The Windows installer: the two programs with the DLLs and Qt plugins they load, Start-menu
; entries, an uninstaller, the licence texts, and the XSD folder of the user's program folder,
; where the tax authority's schemas go. makensis is given VERSION, DIST (the gathered programs),
; LICENCES (the licence texts) and OUTFILE.
Unicode true
; A 64-bit stub: the programs are 64-bit, and a Windows without 32-bit support starts it too.
Target amd64-unicode
!include "x64.nsh"

Name "Quillon ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quillon"
InstallDirRegKey HKLM "Software\Quillon" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillon"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Quillon"
    SetRegView 64
    SetOutPath "$INSTDIR"
    File /r "${DIST}\*.*"
    SetOutPath "$INSTDIR\licences"
    File /r "${LICENCES}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The program folder of each user who runs Quillon: Program Files is not theirs to write, so
    ; the month folders and the schemas live in the user's roaming profile.
    SetShellVarContext current
    CreateDirectory "$APPDATA\Quillon\Quillon\XSD"
    SetShellVarContext all
    CreateDirectory "$SMPROGRAMS\Quillon"
    CreateShortcut "$SMPROGRAMS\Quillon\Quillon.lnk" "$INSTDIR\quillon.exe"
    CreateShortcut "$SMPROGRAMS\Quillon\Uninstall Quillon.lnk" "$INSTDIR\uninstall.exe"

    WriteRegStr HKLM "Software\Quillon" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillon"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quillon"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillon.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The users' month folders, schemas and settings are theirs: the uninstaller leaves them.
Section "Uninstall"
    SetRegView 64
    SetShellVarContext all
    Delete "$SMPROGRAMS\Quillon\Quillon.lnk"
    Delete "$SMPROGRAMS\Quillon\Uninstall Quillon.lnk"
    RMDir "$SMPROGRAMS\Quillon"
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\sqldrivers"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\licences"
    Delete "$INSTDIR\*.exe"
    Delete "$INSTDIR\*.dll"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Quillon"
SectionEnd
