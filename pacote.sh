#!/usr/bin/env bash
# Builds the Debian package: build/gedra_<versão>_amd64.deb (install it with
# `sudo apt install ./build/gedra_*.deb`).
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
"$raiz/scripts/instalar.sh"
"$raiz/scripts/compilar.sh"
cd "$raiz/build"
rm -f gedra_*.deb
cpack -G DEB >cpack.log 2>&1 || { tail -40 cpack.log; echo "Falha ao montar o pacote; veja build/cpack.log" >&2; exit 1; }
ls "$raiz"/build/gedra_*.deb
