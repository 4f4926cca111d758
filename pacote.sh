#!/usr/bin/env bash
# Builds the Debian package: build/gedra_<versão>_amd64.deb (install it with
# `sudo apt install ./build/gedra_*.deb`). Each step says what it is doing: the first
# build takes several minutes.
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
passo() { echo "[$(date +%H:%M:%S)] $*"; }
passo "1/3 Conferindo os pacotes do Debian necessários (instala só os que faltam)"
"$raiz/scripts/instalar.sh"
passo "2/3 Compilando em build/ (Release; na primeira vez leva alguns minutos; registro em build/compilacao.log)"
"$raiz/scripts/compilar.sh"
passo "3/3 Montando o pacote com o CPack (registro em build/cpack.log)"
cd "$raiz/build"
rm -f gedra_*.deb
cpack -G DEB >cpack.log 2>&1 || { tail -40 cpack.log; echo "Falha ao montar o pacote; veja build/cpack.log" >&2; exit 1; }
deb="$(ls "$raiz"/build/gedra_*.deb)"
passo "Pacote pronto: $deb"
echo "Para instalar: sudo apt install $deb"
