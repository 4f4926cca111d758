#!/usr/bin/env bash
# construir-fbclient-mingw.sh DESTINO
# Builds the Firebird 3 client library for 64-bit Windows, fbclient.dll (client only: the
# y-valve and the remote provider, no engine), with Debian's MinGW-w64 cross compiler
# from Debian's own firebird3.0 and libtommath source packages (the same version as the
# Linux client), and puts it in DESTINO with its licence texts. ./windows.sh calls it
# when its cache (~/.cache/gedra/fbclient-mingw) is empty; it takes some minutes.
# Installs what it needs from Debian when missing: the MinGW-w64 cross compiler, cmake and
# ninja, firebird3.0-utils (gpre, isql-fb) with the embedded engine that isql-fb creates
# gpre's database with, firebird-dev, libicu-dev (ICU's headers) and the host's gcc (for
# btyacc); and a deb-src entry for Debian's main archive (added for this use when
# missing, as for Qt).
set -euo pipefail
destino=$(realpath -m "${1:?DESTINO}")
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instalar.sh" g++-mingw-w64-x86-64-posix cmake ninja-build libfbclient2 firebird3.0-utils \
  firebird3.0-server-core firebird-dev libicu-dev gcc perl xz-utils
versao="$(dpkg-query -W -f='${Version}' libfbclient2)"
trabalho=$(mktemp -d "${TMPDIR:-/tmp}/fbclient-mingw.XXXXXX")
trap 'rm -rf "$trabalho"' EXIT
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ! apt-cache showsrc firebird3.0 2>/dev/null | grep -q "^Version: $versao"; then
  echo "Acrescentando as fontes (deb-src) do arquivo principal do Debian..."
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    $SUDO tee /etc/apt/sources.list.d/gedra-qt-src.sources >/dev/null
  $SUDO apt-get update -q >/dev/null
fi
cd "$trabalho"
echo "Fontes do Debian: firebird3.0 $versao e libtommath..."
apt-get source --download-only "firebird3.0=$versao" libtommath >fontes.log 2>&1 ||
  { cat fontes.log >&2; echo "As fontes firebird3.0=$versao (a versão do libfbclient2 instalado) e libtommath não puderam ser baixadas." >&2; exit 1; }
tar -xJf firebird3.0_*.orig.tar.xz
tar -xJf libtommath_*.orig.tar.xz
fb="$(ls -d "$trabalho"/firebird3.0-*/)"; fb="${fb%/}"
tommath="$(ls -d "$trabalho"/libtommath-*/)"; tommath="${tommath%/}"
# MinGW's C++ library already brings std::isinf into the global namespace; Firebird's own
# Windows isinf (written for MSVC) would clash with it.
perl -0pi -e 's/#ifdef WIN_NT\ninline bool isinf\(double x\)/#if defined(WIN_NT) && !defined(__MINGW32__)\ninline bool isinf(double x)/' \
  "$fb/src/common/classes/FpeControl.h"
gerados="$trabalho/gerados"
mkdir -p "$gerados/gen"

echo "Arquivos gerados com as ferramentas do Firebird no Debian (gpre, btyacc)..."
# gpre reads the system tables of a database named yachts.lnk, as Firebird's build does.
(cd "$gerados" && echo "create database '$gerados/yachts.lnk';" | isql-fb -q >/dev/null &&
   for f in array blob; do gpre -n -m "$fb/src/yvalve/$f.epp" "$gerados/$f.cpp" >/dev/null; done)
# The SQL parser's token numbers (the keywords table of the client) from parse.y.
gcc -O1 -w -o "$gerados/btyacc" "$fb"/extern/btyacc/*.c
(cd "$gerados" &&
   sed -n '/%type .*/p' "$fb/src/dsql/parse.y" > types.y &&
   sed 's/%type .*//' "$fb/src/dsql/parse.y" > y.y &&
   ./btyacc -l -d -S "$fb/src/dsql/btyacc_fb.ske" y.y >/dev/null &&
   cp y_tab.h gen/parse.h)
# The interfaces' declarations that Firebird's cloop generates from FirebirdInterface.idl
# (left out of Debian's source): the same version's, as firebird-dev installs them.
cp /usr/include/firebird/IdlFbInterfaces.h "$gerados/"
# Windows' headers as Firebird's sources spell them; MinGW's are in lower case, and this
# file system tells the two apart.
for h in Security Windows Winsock2 WinSock2 Ws2tcpip Wspiapi; do
  echo "#include <$(echo "$h" | tr A-Z a-z).h>" >"$gerados/$h.h"
done
# Only ICU's headers (the library is loaded at run time, and not by the client).
mkdir -p "$gerados/icu" && ln -s /usr/include/unicode "$gerados/icu/unicode"

echo "Compilando o fbclient.dll..."
cat > "$trabalho/mingw.cmake" <<EOT
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOT
cmake -G Ninja -S "$raiz/scripts/fbclient-mingw" -B "$trabalho/obj" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$trabalho/mingw.cmake" -DFIREBIRD="$fb" -DTOMMATH="$tommath" \
  -DGERADOS="$gerados" -DICU_CABECALHOS="$gerados/icu" >"$trabalho/configuracao.log" 2>&1 ||
  { tail -30 "$trabalho/configuracao.log"; exit 1; }
cmake --build "$trabalho/obj" -j"$(nproc)"
x86_64-w64-mingw32-strip --strip-unneeded "$trabalho/obj/fbclient.dll"

mkdir -p "$destino"
cp "$trabalho/obj/fbclient.dll" "$destino/"
# Its licences (IPL and IDPL) as Firebird's source has them, and Debian's record of them.
for l in IPLicense.txt IDPLicense.txt; do
  cp "$fb/builds/install/misc/$l" "$destino/" 2>/dev/null || cp "$(find "$fb" -name "$l" | head -1)" "$destino/"
done
cp /usr/share/doc/libfbclient2/copyright "$destino/copyright-firebird.txt"
echo "$versao" >"$destino/VERSAO"
echo "fbclient.dll $versao para Windows de 64 bits em $destino"
