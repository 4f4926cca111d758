#!/usr/bin/env bash
# janela_wine.sh BIN_WINDOWS WINE TELA.png PASTA_TRABALHO
# GedraMURT8.exe started under wine on a virtual screen (Xvfb), with settings whose
# database and Firebird client are not there: it must show its message box ("Erro na
# Base de Dados") saying what is missing. A picture of the screen is left in TELA.png.
set -uo pipefail
win="$1" wine="$2" tela="$3" trabalho="$4"
rm -rf "$trabalho" && mkdir -p "$trabalho"
printf '[MURT]\r\nAno=2008\r\nCaminho_Base_Dados=C:\\GedraTeste\\DADOS\\\r\n' >"$trabalho/Murt.ini"

exec 3>"$trabalho/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$trabalho/display" ] && break; sleep 0.2; done
export DISPLAY=":$(cat "$trabalho/display")"
# A wine server left by the programs run before (without a screen) would keep its
# desktop without one: this run starts its own, on this screen.
WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$wine")/.." && pwd)/build-win/wine}" wineserver -k 2>/dev/null
sleep 1

"$wine" "$win/GedraMURT8.exe" --config "$trabalho" "" operador >"$trabalho/saida" 2>&1 &
programa=$!
achou=""
for _ in $(seq 120); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Erro na Base de Dados"'; then achou=1; break; fi
  kill -0 $programa 2>/dev/null || break
  sleep 1
done
sleep 2 # the box's text drawn
xwd -root -silent | convert xwd:- "png:$tela" 2>/dev/null
# Ends only the programs of this run: the build's own wine prefix.
WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$wine")/.." && pwd)/build-win/wine}" wineserver -k 2>/dev/null
wait $programa 2>/dev/null
if [ -z "$achou" ]; then
  echo "FALHA: a caixa \"Erro na Base de Dados\" não apareceu em 120 s"; cat "$trabalho/saida"
  xwininfo -root -tree 2>/dev/null | grep '"' | head -20
  exit 1
fi
echo "ok: GedraMURT8.exe mostrou \"Erro na Base de Dados\" (tela em $tela)"
