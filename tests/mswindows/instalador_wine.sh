#!/usr/bin/env bash
# instalador_wine.sh INSTALADOR.exe WINE
# The installer that ./windows.sh made, run silently for the user of the wine prefix: the
# programs land in %LOCALAPPDATA%\Programs\Gedra with the Start-menu entry, LEIAME.txt, the
# example Murt.ini and the licence texts, run from there with nothing but what is beside
# them, and the uninstaller takes away everything it put there, the folder included. A
# Murt.ini the office put in the folder stays, and only it.
# Exit 77 (skipped) when ./windows.sh has not made the installer yet.
set -uo pipefail
instalador="$1" wine="$2"
[ -f "$instalador" ] || { echo "sem $instalador (./windows.sh o faz): pulado"; exit 77; }
usuario="${WINEPREFIX:-$(cd "$(dirname "$wine")/.." && pwd)/build-win/wine}/drive_c/users/$(id -un)"
pasta="$usuario/AppData/Local/Programs/Gedra"
atalho="$usuario/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Gedra.lnk"
falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }

"$wine" "$instalador" /S || falha "o instalador terminou com erro"
for arquivo in GedraMURT8.exe gedra-lote.exe gedra-validar.exe Qt6Core.dll platforms/qwindows.dll \
               libstdc++-6.dll libgcrypt-20.dll translations/qtbase_pt_BR.qm Desinstalar.exe LEIAME.txt \
               Murt-exemplo.ini LICENCA.txt MANUAL.txt licencas/LGPL-3.txt licencas/Qt.txt licencas/libgcrypt.txt; do
  [ -f "$pasta/$arquivo" ] || falha "$arquivo não instalado"
done
[ -f "$atalho" ] || falha "sem o atalho no menu Iniciar"
# Only what is beside the program: no run-time files from the build's PATH.
versao="$(WINEPATH= QT_PLUGIN_PATH= "$wine" "$pasta/gedra-validar.exe" --version | head -1 | tr -d '\r')"
case "$versao" in
  "gedra-validar "*) echo "ok: instalado, $versao" ;;
  *) falha "o gedra-validar.exe instalado não respondeu a --version ($versao)" ;;
esac

# The manual: a Windows text (CR LF on every line), whole (nothing left to fill in, each
# program's --help at its end), in Windows' places only.
manual="$pasta/MANUAL.txt"
if [ -f "$manual" ]; then
  [ "$(grep -c $'\r$' "$manual")" -eq "$(wc -l <"$manual")" ] || falha "MANUAL.txt tem linhas sem CR LF"
  for programa in GedraMURT8 gedra-lote gedra-validar; do
    grep -q "^Uso: $programa " "$manual" || falha "MANUAL.txt sem o --help do $programa"
  done
  grep -q '@[A-Z_]*@' "$manual" && falha "MANUAL.txt com um trecho por preencher: $(grep -o '@[A-Z_]*@' "$manual" | head -1)"
  grep -q -e '/usr/' -e '/etc/' -e '~/' "$manual" && falha "MANUAL.txt cita um caminho do Linux: $(grep -m1 -e '/usr/' -e '/etc/' -e '~/' "$manual")"
  grep -q -F '%APPDATA%\Gedra' "$manual" || falha "MANUAL.txt não diz onde pôr o Murt.ini"
fi

# The shipped fbclient.dll, when the build made one, carries its licences.
if [ -f "$pasta/fbclient.dll" ]; then
  for arquivo in Firebird-IPL.txt Firebird-IDPL.txt; do
    [ -f "$pasta/licencas/$arquivo" ] || falha "fbclient.dll sem licencas/$arquivo"
  done
fi
# Every licence named in LICENCA.txt is in the folder (Firebird's with the client).
for nome in $(grep -o 'licencas\\[A-Za-z0-9.-]*' "$pasta/LICENCA.txt" | sed 's/.*\\//' | sort -u); do
  case "$nome" in Firebird*) [ -f "$pasta/fbclient.dll" ] || continue ;; esac
  [ -f "$pasta/licencas/$nome" ] || falha "LICENCA.txt cita licencas\\$nome, que não foi instalado"
done
prefixo="$(dirname "$(dirname "$(dirname "$usuario")")")"

# The uninstaller, run as the programs list runs it; then waits for the copy of itself
# it starts from the temporary folder.
desinstalar() {
  "$wine" "$pasta/Desinstalar.exe" /S
  WINEPREFIX="$prefixo" wineserver -w
  for _ in $(seq 30); do [ -e "$pasta/Desinstalar.exe" ] || break; sleep 1; done
}
desinstalar
[ ! -e "$pasta" ] || { falha "o desinstalador deixou a pasta"; find "$pasta" | head -20; }
[ ! -e "$atalho" ] || falha "o desinstalador deixou o atalho"
"$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gedra' >/dev/null 2>&1 &&
  falha "o desinstalador deixou o Gedra na lista de programas"
[ "$falhas" -eq 0 ] && echo "ok: desinstalado, sem deixar nada"

# Installed again, with the office's own Murt.ini in the folder: it survives, alone.
"$wine" "$instalador" /S || falha "o instalador terminou com erro (segunda vez)"
printf '[MURT]\r\nAno=2008\r\n' >"$pasta/Murt.ini"
desinstalar
restou="$(cd "$pasta" 2>/dev/null && find . -mindepth 1 | sort | tr '\n' ' ')"
[ "$restou" = "./Murt.ini " ] || falha "com um Murt.ini do escritório, restou: ${restou:-nada}"
rm -rf "$pasta"
[ "$falhas" -eq 0 ] || exit 1
echo "ok: o Murt.ini do escritório ficou"
