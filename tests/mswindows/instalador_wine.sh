#!/usr/bin/env bash
# instalador_wine.sh INSTALADOR.exe WINE
# The installer that ./windows.sh made, run silently for the user of the wine prefix: the
# programs land in %LOCALAPPDATA%\Programs\Gedra with the Start-menu entry, run from there
# with nothing but what is beside them, and the uninstaller takes them away again.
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
               libstdc++-6.dll translations/qtbase_pt_BR.qm Desinstalar.exe; do
  [ -f "$pasta/$arquivo" ] || falha "$arquivo não instalado"
done
[ -f "$atalho" ] || falha "sem o atalho no menu Iniciar"
# Only what is beside the program: no run-time files from the build's PATH.
versao="$(WINEPATH= QT_PLUGIN_PATH= "$wine" "$pasta/gedra-validar.exe" --version | head -1 | tr -d '\r')"
case "$versao" in
  "gedra-validar "*) echo "ok: instalado, $versao" ;;
  *) falha "o gedra-validar.exe instalado não respondeu a --version ($versao)" ;;
esac

"$wine" "$pasta/Desinstalar.exe" /S
WINEPREFIX="$(dirname "$(dirname "$(dirname "$usuario")")")" wineserver -w
for _ in $(seq 30); do [ -e "$pasta/GedraMURT8.exe" ] || break; sleep 1; done
[ ! -e "$pasta/GedraMURT8.exe" ] || falha "o desinstalador deixou os programas"
[ ! -e "$atalho" ] || falha "o desinstalador deixou o atalho"
[ "$falhas" -eq 0 ] || exit 1
echo "ok: desinstalado"
