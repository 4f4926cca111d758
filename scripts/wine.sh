#!/usr/bin/env bash
# wine.sh PROGRAMA.exe [ARGUMENTOS]: runs a program of the Windows build under wine, in
# the build's own wine prefix (build-win/wine), quietly, with the Qt and MinGW run-time
# files found on the PATH. The first call creates the prefix (a minute or so).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$raiz/build-win/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
qt="$raiz/build-win/qt6-mingw"
mingw_gcc="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
caminho=""
for pasta in "$qt/bin" "$mingw_gcc" /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin; do
  caminho="${caminho:+$caminho;}Z:${pasta//\//\\}"
done
export WINEPATH="$caminho"
# The Qt plugins (the platform's above all) for programs run from the build's folder.
export QT_PLUGIN_PATH="${QT_PLUGIN_PATH:-Z:${qt//\//\\}\\plugins}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
exec wine "$@"
