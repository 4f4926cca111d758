#!/usr/bin/env bash
# Builds the Debian package: build/gedra_<versão>_amd64.deb (install it with
# `sudo apt install ./build/gedra_*.deb`). Each step says what it is doing: the first
# build takes several minutes. Only what the package ships is built (the programs, their
# manual pages and the installed files), not the tests; lintian's verdict closes.
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
passo() { echo "[$(date +%H:%M:%S)] $*"; }
passo "1/4 Conferindo os pacotes do Debian necessários (instala só os que faltam)"
"$raiz/scripts/instalar.sh"
passo "2/4 Compilando os programas em build/ (Release; na primeira vez leva alguns minutos; registro em build/compilacao.log)"
mkdir -p "$raiz/build"
lancador=()
command -v ccache >/dev/null 2>&1 && lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The package's installation rules need only its own targets, not everything.
if ! { cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
         "${lancador[@]}" &&
       cmake --build "$raiz/build" -j"$(nproc)" \
         --target GedraMURT8 gedra-lote gedra-validar gedra-demo arquivos_instalacao; } >"$raiz/build/compilacao.log" 2>&1; then
  grep -E -B2 -A8 'error|Error' "$raiz/build/compilacao.log" | head -80
  echo "Falha na compilação; veja build/compilacao.log" >&2
  exit 1
fi
passo "3/4 Montando o pacote com o CPack (registro em build/cpack.log)"
cd "$raiz/build"
rm -f gedra_*.deb
cpack -G DEB >cpack.log 2>&1 || { tail -40 cpack.log; echo "Falha ao montar o pacote; veja build/cpack.log" >&2; exit 1; }
deb="$(ls "$raiz"/build/gedra_*.deb)"
passo "4/4 Conferindo o pacote com o lintian"
if lintian --tag-display-limit 0 "$deb" >lintian.log 2>&1 && ! grep -q '^E: ' lintian.log; then
  avisos="$(grep -c '^W: ' lintian.log || true)"
  passo "lintian: nenhum erro (avisos: $avisos; veja build/lintian.log)"
else
  cat lintian.log
  passo "lintian: o pacote tem erros (acima; também em build/lintian.log)"
fi
passo "Pacote pronto: $deb"
echo "Para instalar: sudo apt install $deb"
