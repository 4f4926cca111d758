; The Windows installer (makensis, from ./windows.sh): one user's installation, no
; administrator rights, under %LOCALAPPDATA%\Programs\Gedra, with a Start-menu entry
; and an uninstaller listed among the user's programs.
;   makensis -DVERSAO=8.2.0.22 -DORIGEM=build-win/Gedra -DSAIDA=gedra-...-instalador.exe \
;            -DLISTA=build-win/desinstalar.nsh gedra.nsi
; LISTA removes what ORIGEM holds, file by file (./windows.sh writes it from the folder).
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
!ifdef COM_FBCLIENT
  !define CLIENTE "(o cliente, fbclient.dll, vem com o Gedra)"
!else
  !define CLIENTE "e o cliente fbclient.dll do kit zip do Firebird 3"
!endif
!define MUI_WELCOMEPAGE_TITLE "Instalação do Gedra ${VERSAO}"
!define MUI_WELCOMEPAGE_TEXT "O Gedra gera os quatro arquivos digitais da SRP a partir da base de dados contábil do \
exercício. Ele será instalado só para você, sem direitos de administrador, na pasta \
%LOCALAPPDATA%\Programs\Gedra, com o atalho Gedra no menu Iniciar.$\r$\n$\r$\n\
O Gedra precisa do Firebird 3:$\r$\n\
- no modo servidor, um servidor Firebird 3 na rede ${CLIENTE};$\r$\n\
- no modo local, os arquivos do Firebird 3 embutido para Windows de 64 bits, do kit zip em \
https://firebirdsql.org/en/firebird-3-0/.$\r$\n$\r$\n\
Depois, copie o Murt-exemplo.ini com o nome Murt.ini e ajuste-o: o LEIAME.txt explica."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Gedra instalado"
!define MUI_FINISHPAGE_TEXT "O Gedra está na pasta $INSTDIR e no menu Iniciar.$\r$\n$\r$\n\
Antes de usá-lo: o Firebird 3 e um Murt.ini (veja o LEIAME.txt)."
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LEIAME.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Abrir o LEIAME.txt"
!insertmacro MUI_PAGE_FINISH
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

; Removes what the installer put there and nothing else (the list of what it put there):
; a Murt.ini and the Firebird files an office copied into the folder stay, and the folder
; with them; otherwise the folder goes too.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Gedra.lnk"
  !include "${LISTA}"
  Delete "$INSTDIR\Desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${CHAVE_DESINSTALAR}"
  DeleteRegKey HKCU "Software\Gedra"
SectionEnd
