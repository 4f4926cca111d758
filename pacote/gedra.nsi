; The Windows installer (makensis, from ./windows.sh): one user's installation, no
; administrator rights, under %LOCALAPPDATA%\Programs\Gedra, with a Start-menu entry
; and an uninstaller listed among the user's programs.
;   makensis -DVERSAO=8.2.0.22 -DORIGEM=build-win/Gedra -DSAIDA=gedra-...-instalador.exe gedra.nsi
; 64-bit like the programs it installs (and so it runs where only 64-bit wine is).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NOME "Gedra"
!define CHAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gedra"

Name "${NOME} ${VERSAO}"
OutFile "${SAIDA}"
InstallDir "$LOCALAPPDATA\Programs\Gedra"
InstallDirRegKey HKCU "Software\Gedra" "Pasta"
Icon "${ORIGEM}\gedra.ico"
UninstallIcon "${ORIGEM}\gedra.ico"
ShowInstDetails show
ShowUninstDetails show

!include "MUI2.nsh"
!define MUI_ICON "${ORIGEM}\gedra.ico"
!define MUI_UNICON "${ORIGEM}\gedra.ico"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

VIProductVersion "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductName" "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileDescription" "Instalador do Gedra"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "LegalCopyright" "Equipe Gedra"

Section "Gedra"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${ORIGEM}\*.*"
  WriteUninstaller "$INSTDIR\Desinstalar.exe"
  CreateShortCut "$SMPROGRAMS\Gedra.lnk" "$INSTDIR\GedraMURT8.exe" "" "$INSTDIR\gedra.ico" 0
  WriteRegStr HKCU "Software\Gedra" "Pasta" "$INSTDIR"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayName" "${NOME}"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "Publisher" "Equipe Gedra"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\gedra.ico"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CHAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\Desinstalar.exe"'
  WriteRegDWORD HKCU "${CHAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKCU "${CHAVE_DESINSTALAR}" "NoRepair" 1
SectionEnd

; Removes what the installer put there and nothing else: the Murt.ini and the Firebird
; files an office copies into the folder stay.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Gedra.lnk"
  Delete "$INSTDIR\GedraMURT8.exe"
  Delete "$INSTDIR\gedra-lote.exe"
  Delete "$INSTDIR\gedra-validar.exe"
  Delete "$INSTDIR\Qt6Core.dll"
  Delete "$INSTDIR\Qt6Gui.dll"
  Delete "$INSTDIR\Qt6Widgets.dll"
  Delete "$INSTDIR\Qt6PrintSupport.dll"
  Delete "$INSTDIR\libstdc++-6.dll"
  Delete "$INSTDIR\libgcc_s_seh-1.dll"
  Delete "$INSTDIR\libwinpthread-1.dll"
  Delete "$INSTDIR\gedra.ico"
  Delete "$INSTDIR\MANUAL.txt"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\printsupport"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\Desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${CHAVE_DESINSTALAR}"
  DeleteRegKey HKCU "Software\Gedra"
SectionEnd
