; The Windows installer: the two programs with the DLLs and Qt plugins they load, Start-menu
; entries, an uninstaller, the licence texts, and the schema folder for all users
; (C:\ProgramData\Quillon\XSD), where the tax authority's schemas go. makensis is given PROJECT (the
; build's installer.nsh: version, publisher, icon), INSTALL_FILES (the lines that install what it
; carries), FILE_LIST (those files and their folders, as they lie below the installation folder),
; SIZE_KIB (its size), OUTFILE, and SIGN where the installer and its uninstaller are to be signed (a command that signs
; the file it is given in place).
Unicode true
!include "${PROJECT}"
; A 64-bit stub: the programs are 64-bit, and a Windows without 32-bit support starts it too.
Target amd64-unicode
!include "x64.nsh"
!include "LogicLib.nsh"

Name "Quillon ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quillon"
InstallDirRegKey HKLM "Software\Quillon" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"
!ifdef SIGN
!finalize '${SIGN} "%1"'
!uninstfinalize '${SIGN} "%1"'
!endif

; The installer's (and the uninstaller's) version information; VERSION4 is the version in four
; numbers.
VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "Quillon"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "Quillon ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillon"
; The list of what an installation holds, kept in it for the next upgrade and the uninstaller.
!define LISTED "Quillon.files"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Quillon and quillon-cli hold this mutex while they run: their files cannot be replaced then.
!macro RefuseWhileRunning un
Function ${un}RefuseWhileRunning
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\QuillonRunning") p .r0'
    ${If} $0 != 0
        System::Call 'kernel32::CloseHandle(p r0)'
        MessageBox MB_OK|MB_ICONSTOP "Quillon is running. Close every Quillon window and \
            quillon-cli, then run this again." /SD IDOK
        SetErrorLevel 3
        Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro RefuseWhileRunning ""
!insertmacro RefuseWhileRunning "un."

; Removes what the list of the installation names, files and then their folders (a folder only
; where nothing else is left in it), and the list itself. An installation without a list is
; left as it is.
!macro RemoveListed un
Function ${un}RemoveListed
    ClearErrors
    FileOpen $0 "$INSTDIR\${LISTED}" r
    IfErrors done
    ${Do}
        ClearErrors
        FileRead $0 $1
        ${If} ${Errors}
            ${ExitDo}
        ${EndIf}
        ; the line without its end
        ${Do}
            StrCpy $2 $1 1 -1
            ${If} $2 == "$\n"
            ${OrIf} $2 == "$\r"
                StrCpy $1 $1 -1
            ${Else}
                ${ExitDo}
            ${EndIf}
        ${Loop}
        ${If} $1 == ""
            ${Continue}
        ${EndIf}
        StrCpy $2 $1 1 -1
        ${If} $2 == "\"
            StrCpy $1 $1 -1
            RMDir "$INSTDIR\$1"
        ${Else}
            Delete "$INSTDIR\$1"
        ${EndIf}
    ${Loop}
    FileClose $0
    Delete "$INSTDIR\${LISTED}"
done:
FunctionEnd
!macroend
!insertmacro RemoveListed ""
!insertmacro RemoveListed "un."

Section "Quillon"
    SetRegView 64
    Call RefuseWhileRunning
    ; An upgrade: what the older version installed goes first, so that none of its files stays
    ; (a Qt plugin of an older Qt in a folder Qt scans would be loaded by the newer one).
    Call RemoveListed
    !include "${INSTALL_FILES}"
    SetOutPath "$INSTDIR"
    File "/oname=${LISTED}" "${FILE_LIST}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The schemas for every user of the computer, looked for after the program folder's own: the
    ; folder is made here, readable by all and changed by administrators. Each user's program
    ; folder (the month folders) is made by Quillon in that user's own profile on first use, not
    ; in the profile of whoever typed the administrator's password.
    SetShellVarContext all
    CreateDirectory "$APPDATA\Quillon\XSD"
    nsExec::Exec 'icacls "$APPDATA\Quillon\XSD" /inheritance:r /grant:r *S-1-5-32-544:(OI)(CI)F \
        *S-1-5-18:(OI)(CI)F *S-1-5-32-545:(OI)(CI)RX'
    Pop $0
    CreateDirectory "$SMPROGRAMS\Quillon"
    CreateShortcut "$SMPROGRAMS\Quillon\Quillon.lnk" "$INSTDIR\quillon.exe"
    CreateShortcut "$SMPROGRAMS\Quillon\Uninstall Quillon.lnk" "$INSTDIR\uninstall.exe"

    WriteRegStr HKLM "Software\Quillon" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillon"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillon.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; what it installs of its own, in KiB, whatever else shares the folder
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KIB}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The users' month folders, schemas and settings are theirs, and so is the schema folder for all
; users: the uninstaller leaves them, and it removes only the files the installation's list names.
Section "Uninstall"
    SetRegView 64
    Call un.RefuseWhileRunning
    SetShellVarContext all
    Delete "$SMPROGRAMS\Quillon\Quillon.lnk"
    Delete "$SMPROGRAMS\Quillon\Uninstall Quillon.lnk"
    RMDir "$SMPROGRAMS\Quillon"
    Call un.RemoveListed
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Quillon"
SectionEnd
