; The Windows installer of Corvelanth: both DLLs, registered per machine (the
; default, needs administrator rights) or for the current user only (/USER),
; the Windows read-me, the VBA module, and an uninstaller that removes every
; file and registry key the installation made.
;
;   makensis -DVERSION=1.0.0 -DSOURCE=<release folder> -DOUTFILE=<setup.exe> installer.nsi
;
; SOURCE holds x64\Corvelanth.dll, x86\Corvelanth.dll, README-Windows.txt and
; Corvelanth.bas (make-dist.sh lays it out).
;
; Silent use: setup.exe /S (per machine, into Program Files), setup.exe /S
; /USER (per user, into %LOCALAPPDATA%\Programs), /D=<folder> last to choose
; the folder. Uninstall.exe /S removes what the installation made; it finds
; the mode itself.
Unicode true
SetCompressor /SOLID lzma

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

!ifndef VERSION
  !error "define VERSION"
!endif
!ifndef SOURCE
  !error "define SOURCE"
!endif
!ifndef OUTFILE
  !define OUTFILE "Corvelanth-${VERSION}-setup.exe"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvelanth"

Name "Corvelanth ${VERSION}"
OutFile "${OUTFILE}"
InstallDir ""
RequestExecutionLevel highest
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var PerUser  ; "1" for /USER
Var Regsvr   ; regsvr32 options of the mode: "/s" or "/s /n /i:user"

; The native regsvr32 (64-bit on 64-bit Windows) runs with file system
; redirection off; the 32-bit one is the installer's own system folder.
!macro RunRegsvr64 options file
  ${If} ${RunningX64}
    ${DisableX64FSRedirection}
    ExecWait '"$SYSDIR\regsvr32.exe" ${options} "${file}"' $0
    ${EnableX64FSRedirection}
    DetailPrint "regsvr32 ${options} ${file}: $0"
  ${EndIf}
!macroend
!macro RunRegsvr32 options file
  ExecWait '"$SYSDIR\regsvr32.exe" ${options} "${file}"' $0
  DetailPrint "regsvr32 ${options} ${file}: $0"
!macroend

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/USER" $R1
  ${If} ${Errors}
    StrCpy $PerUser "0"
    StrCpy $Regsvr "/s"
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $R2
    ${If} $R2 != "Admin"
      MessageBox MB_ICONSTOP "Installing for all users needs administrator rights; run setup.exe /USER to install for yourself." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
  ${Else}
    StrCpy $PerUser "1"
    StrCpy $Regsvr "/s /n /i:user"
    SetShellVarContext current
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $PerUser == "1"
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Corvelanth"
    ${ElseIf} ${RunningX64}
      StrCpy $INSTDIR "$PROGRAMFILES64\Corvelanth"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES\Corvelanth"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Corvelanth"
  SetOutPath "$INSTDIR"
  File "${SOURCE}\README-Windows.txt"
  File "${SOURCE}\Corvelanth.bas"
  SetOutPath "$INSTDIR\x86"
  File "${SOURCE}\x86\Corvelanth.dll"
  ${If} ${RunningX64}
    SetOutPath "$INSTDIR\x64"
    File "${SOURCE}\x64\Corvelanth.dll"
  ${EndIf}
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  !insertmacro RunRegsvr32 $Regsvr "$INSTDIR\x86\Corvelanth.dll"
  !insertmacro RunRegsvr64 $Regsvr "$INSTDIR\x64\Corvelanth.dll"

  ${If} $PerUser == "1"
    StrCpy $R0 '"$INSTDIR\Uninstall.exe" /USER'
  ${Else}
    StrCpy $R0 '"$INSTDIR\Uninstall.exe"'
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Corvelanth ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Corvelanth developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" "$R0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" "$R0 /S"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller takes the mode from /USER or, failing that, from where the
; installation recorded itself: the current user's uninstall entry naming
; this folder means a per-user installation.
Function un.onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/USER" $R1
  ${IfNot} ${Errors}
    StrCpy $PerUser "1"
  ${Else}
    ReadRegStr $R2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R2 == $INSTDIR
      StrCpy $PerUser "1"
    ${Else}
      StrCpy $PerUser "0"
    ${EndIf}
  ${EndIf}
  ${If} $PerUser == "1"
    StrCpy $Regsvr "/s /u /n /i:user"
    SetShellVarContext current
  ${Else}
    StrCpy $Regsvr "/s /u"
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ${If} ${FileExists} "$INSTDIR\x64\Corvelanth.dll"
    !insertmacro RunRegsvr64 $Regsvr "$INSTDIR\x64\Corvelanth.dll"
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\x86\Corvelanth.dll"
    !insertmacro RunRegsvr32 $Regsvr "$INSTDIR\x86\Corvelanth.dll"
  ${EndIf}
  Delete "$INSTDIR\x64\Corvelanth.dll"
  Delete "$INSTDIR\x86\Corvelanth.dll"
  Delete "$INSTDIR\README-Windows.txt"
  Delete "$INSTDIR\Corvelanth.bas"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR\x64"
  RMDir "$INSTDIR\x86"
  RMDir "$INSTDIR"
  ; The folder of per-user programs, if the installation made it and it is
  ; empty now.
  ${If} $PerUser == "1"
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
