#!/usr/bin/env bash
# Builds the Windows programs on Debian: GedraMURT8.exe, gedra-lote.exe and
# gedra-validar.exe cross-compiled with MinGW-w64 into build-win/, and of them
# build-win/gedra-<versão>-win64.zip and the installer build-win/gedra-<versão>-win64-instalador.exe.
# Installs what it needs from Debian; Qt for MinGW comes from ../shared/toolchains/ (or is
# built by the script kept there, about 45 minutes).
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
saida="$raiz/build-win"
obj="$saida/obj"
qt="$saida/qt6-mingw"
ferramentas="$raiz/../shared/toolchains"
mkdir -p "$saida"

passo() { echo "windows.sh: $*"; }

# Only what the cross build needs, not the Linux build's list.
passo "pacotes do Debian para a compilação cruzada (os que faltarem)"
"$raiz/scripts/instalar.sh" g++-mingw-w64-x86-64-posix qt6-base-dev-tools qt6-translations-l10n cmake \
  ninja-build wine64 wine nsis zip librsvg2-bin imagemagick firebird-dev libsimpleini-dev googletest xvfb \
  x11-apps xdotool libgcrypt-mingw-w64-dev firebird3.0-utils firebird3.0-server-core libicu-dev gcc

if [ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  if [ -f "$ferramentas/qt6.4.2-mingw64.tar.xz" ]; then
    echo "Desempacotando o Qt para MinGW..."
    tar -xJf "$ferramentas/qt6.4.2-mingw64.tar.xz" -C "$saida"
  elif [ -x "$ferramentas/construir-qt-mingw.sh" ]; then
    echo "O Qt para MinGW não está em $ferramentas; compilando-o (cerca de 45 minutos)..."
    "$ferramentas/construir-qt-mingw.sh" "$qt"
  else
    echo "Falta o Qt para MinGW: $ferramentas/qt6.4.2-mingw64.tar.xz (ou construir-qt-mingw.sh)" >&2
    exit 1
  fi
fi

# The Firebird client for Windows, built once per version of the Linux client and kept
# outside the clone: a later build (a fresh clone included) finds it there. A failed
# build is remembered with its log, so that it is not tried again each time, until the
# script that builds it changes.
cache_fb="${GEDRA_CACHE:-$HOME/.cache/gedra}/fbclient-mingw"
versao_fb="$(dpkg-query -W -f='${Version}' libfbclient2 2>/dev/null || echo desconhecida)"
fbclient="$cache_fb/$versao_fb"
marca_fb="$(cat "$raiz/scripts/construir-fbclient-mingw.sh" "$raiz/scripts/fbclient-mingw/CMakeLists.txt" | sha256sum | cut -c1-16)"
if [ -f "$fbclient/fbclient.dll" ]; then
  passo "cliente Firebird para Windows: $fbclient/fbclient.dll (já compilado)"
elif [ -f "$cache_fb/$versao_fb.falhou.$marca_fb" ]; then
  passo "cliente Firebird para Windows: a compilação falhou antes ($cache_fb/$versao_fb.falhou.$marca_fb); o pacote sai sem ele"
  fbclient=""
else
  passo "cliente Firebird para Windows: compilando o fbclient.dll $versao_fb (só desta vez; alguns minutos)..."
  mkdir -p "$cache_fb"
  if nice "$raiz/scripts/construir-fbclient-mingw.sh" "$fbclient.novo" >"$cache_fb/$versao_fb.log" 2>&1; then
    rm -rf "$fbclient" && mv "$fbclient.novo" "$fbclient"
  else
    tail -20 "$cache_fb/$versao_fb.log"
    mv "$cache_fb/$versao_fb.log" "$cache_fb/$versao_fb.falhou.$marca_fb"
    rm -rf "$fbclient.novo"
    passo "a compilação do fbclient.dll falhou (veja $cache_fb/$versao_fb.falhou.$marca_fb); o pacote sai sem ele"
    fbclient=""
  fi
fi

lancador=()
command -v ccache >/dev/null 2>&1 && lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
log="$saida/compilacao.log"
passo "compilando os programas para Windows em $obj (registro em $log)"
if ! { cmake -G Ninja -S "$raiz" -B "$obj" -DCMAKE_BUILD_TYPE=Release "${lancador[@]}" \
         -DGEDRA_FBCLIENT_WINDOWS="$fbclient" \
         -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
         -DQT_CHAINLOAD_TOOLCHAIN_FILE="$qt/mingw-toolchain.cmake" \
         -DCMAKE_CROSSCOMPILING_EMULATOR="$raiz/scripts/wine.sh" &&
       cmake --build "$obj" -j"$(nproc)"; } >"$log" 2>&1; then
  grep -E -B2 -A8 'error|Error' "$log" | head -80
  echo "Falha na compilação para Windows; veja $log" >&2
  exit 1
fi

passo "montando a pasta $saida/Gedra"
versao="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$obj/CMakeCache.txt")"
pasta="$saida/Gedra"
rm -rf "$pasta"
cmake --install "$obj" --prefix "$pasta" --strip >>"$log" 2>&1
x86_64-w64-mingw32-strip --strip-unneeded "$pasta"/lib*.dll
for programa in GedraMURT8 gedra-lote gedra-validar; do
  cp "$obj/bin/$programa.exe" "$saida/"
done

passo "MANUAL.txt: o manual para Windows e o --help de cada programa, sob o wine"
# The manual: its text (pacote/windows/MANUAL.txt) and, at its end, each program's own
# --help as this build answers it (as the Linux manual pages are made), so the two never
# drift apart. UTF-8 with its mark and CR LF, as the bundle's other texts.
if [ -f "$pasta/fbclient.dll" ]; then
  cliente_manual="O cliente do Firebird (fbclient.dll) já vem na pasta do programa."
else
  cliente_manual="Basta o fbclient.dll do kit do Firebird 3 (x64) na pasta do programa."
fi
{
  printf '\357\273\277'
  sed -e "s/@VERSAO@/$versao/" -e "s/@CLIENTE_FIREBIRD@/$cliente_manual/" "$raiz/pacote/windows/MANUAL.txt"
  for programa in GedraMURT8 gedra-lote gedra-validar; do
    printf '%s --help\n%s\n\n' "$programa" "$(printf '%s --help' "$programa" | sed 's/./-/g')"
    "$raiz/scripts/wine.sh" "$pasta/$programa.exe" --help | sed 's/\r$//'
    printf '\n'
  done
} 2>>"$log" | sed 's/$/\r/' >"$pasta/MANUAL.txt"

# What the uninstaller removes: exactly what the folder holds now, each file by name and
# each folder only when it is empty then, deepest first.
lista="$saida/desinstalar.nsh"
(cd "$pasta" &&
   find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|' &&
   find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|') >"$lista"

passo "zip e instalador"
zip="$saida/gedra-$versao-win64.zip"
rm -f "$zip"
(cd "$saida" && zip -qr9 "$zip" Gedra)

instalador="$saida/gedra-$versao-win64-instalador.exe"
rm -f "$instalador"
com_fbclient=()
[ -f "$pasta/fbclient.dll" ] && com_fbclient=(-DCOM_FBCLIENT)
makensis -V2 -INPUTCHARSET UTF8 "${com_fbclient[@]}" -DVERSAO="$versao" -DORIGEM="$pasta" -DSAIDA="$instalador" -DLISTA="$lista" \
  "$raiz/pacote/gedra.nsi" >>"$log" 2>&1 ||
  { tail -30 "$log"; echo "Falha ao montar o instalador; veja $log" >&2; exit 1; }
ls -l "$zip" "$instalador"
