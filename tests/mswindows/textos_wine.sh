#!/usr/bin/env bash
# textos_wine.sh BIN_WINDOWS WINE PASTA_TRABALHO
# What the Windows programs print (under wine here) names Windows' places and habits: in
# their --help and in their messages for a first start without Murt.ini, for a Murt.ini
# whose embedded engine is missing and for a client library that does not load, no Linux
# folder or command, and no path that mixes the two separators.
set -uo pipefail
win="$1" wine="$2" trabalho="$3"
rm -rf "$trabalho" && mkdir -p "$trabalho"
falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }
unset GEDRA_CONFIG

verificar() { # DESCRICAO PROGRAMA ARGUMENTOS...
  local descricao="$1" programa="$2"; shift 2
  "$wine" "$win/$programa.exe" "$@" >"$trabalho/saida" 2>&1
  sed -i 's/\r$//' "$trabalho/saida"
  [ -s "$trabalho/saida" ] || { falha "$descricao: nada escrito"; return; }
  local achados
  achados="$(grep -n -e '/usr/' -e '/etc/' -e '~/' -e '\.config/' -e 'gedra-demo' "$trabalho/saida")"
  # A word with both separators: C:\users\...\Gedra/Murt.ini (a server's database,
  # srv/3050:C:\MURT_8\..., names the server and its port before the colon).
  achados+="$(tr ' "(),' '\n\n\n\n\n' <"$trabalho/saida" | sed -E 's|^[^/\\:]+/[0-9]+:||' | grep -e '/' | grep -F '\')"
  if [ -n "$achados" ]; then
    falha "$descricao:"; echo "$achados" | head -10
  else
    echo "ok: $descricao"
  fi
}

for p in gedra-lote gedra-validar GedraMURT8; do
  verificar "$p --help" "$p" --help
done
# No Murt.ini: none beside the programs nor in %APPDATA%\Gedra of the wine prefix.
verificar "gedra-lote sem Murt.ini" gedra-lote --referencia TODOS --saida 'C:\'
grep -q 'Murt-exemplo.ini' "$trabalho/saida" || falha "sem Murt.ini: a mensagem não aponta o exemplo"

printf '[MURT]\r\nAno=2008\r\nCaminho_Base_Dados=C:\\GedraTeste\\DADOS\\\r\n' >"$trabalho/Murt.ini"
mkdir -p "$trabalho/saida-lote"
verificar "gedra-lote no modo local sem o Firebird" gedra-lote --config "$trabalho" --referencia TODOS --saida "$trabalho/saida-lote"
printf '[MURT]\r\nAno=2008\r\nServidor=127.0.0.1/3050\r\nCaminho_Base_Dados=C:\\MURT_8\\\r\nDLL=C:\\Firebird ausente\\fbclient.dll\r\n' \
  >"$trabalho/Murt.ini"
verificar "gedra-lote com um cliente Firebird que não carrega" gedra-lote --config "$trabalho" --referencia TODOS --saida "$trabalho/saida-lote"
grep -q 'firebirdsql.org' "$trabalho/saida" || falha "cliente que não carrega: a mensagem não diz onde obtê-lo"

[ "$falhas" -eq 0 ] || { echo "$falhas falha(s)"; exit 1; }
