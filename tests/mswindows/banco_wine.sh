#!/usr/bin/env bash
# banco_wine.sh PASTA_GEDRA BIN_LINUX WINE PASTA_TRABALHO
# The Windows gedra-lote.exe of the bundle (PASTA_GEDRA, as ./windows.sh makes it, with
# its own fbclient.dll) against the Linux gedra-lote, through the tests' private Firebird
# server on loopback, on copies of one demo database: the same exit status, the four
# files and the error log byte for byte, and the same SHA256SUMS. Once with plain names,
# and once with accents everywhere Windows takes a name: the program's folder (the client
# library loaded from it), the settings folder, the database's folder on the server and
# the output folder C:\Exportação Março. Exit 77 (skipped) without the bundle's
# fbclient.dll, the Linux build or a Firebird server.
set -uo pipefail
gedra="$1" linux="$2" wine="$3" trabalho="$4"
[ -f "$gedra/fbclient.dll" ] || { echo "sem $gedra/fbclient.dll (o cliente Firebird para Windows): pulado"; exit 77; }
for p in gedra-lote gedra-demo servidor-firebird-teste; do
  [ -x "$linux/$p" ] || { echo "sem o programa Linux $linux/$p: pulado"; exit 77; }
done
rm -rf "$trabalho" && mkdir -p "$trabalho"
falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }
prefixo="${WINEPREFIX:-$(cd "$(dirname "$wine")/.." && pwd)/build-win/wine}"
drive_c="$prefixo/drive_c"

# The server lives while its standard input is open.
coproc SERVIDOR { "$linux/servidor-firebird-teste"; }
read -r -t 120 linha_endereco <&"${SERVIDOR[0]}" && read -r -t 10 linha_dados <&"${SERVIDOR[0]}"
[ -n "${linha_endereco:-}" ] || { wait "$SERVIDOR_PID"; [ $? -eq 77 ] && exit 77; echo "FALHA: o servidor não começou"; exit 1; }
endereco="${linha_endereco#ENDERECO=}" dados="${linha_dados#DADOS=}"
exec {para_servidor}>&"${SERVIDOR[1]}"
limpar() {
  exec {para_servidor}>&- 2>/dev/null
  # The coprocess's own end too: the server stops only when no writer is left.
  [ -n "${SERVIDOR[1]:-}" ] && eval "exec ${SERVIDOR[1]}>&-" 2>/dev/null
  wait "$SERVIDOR_PID" 2>/dev/null
  rm -rf "$drive_c/Exportação Março" "$drive_c/saida-gedra" "$drive_c/Programas Ação" "$drive_c/users/José"
}
trap limpar EXIT
echo "servidor: $endereco, bases em $dados"

"$linux/gedra-demo" --out "$trabalho/demo" --linhas 400 --semente 7 >/dev/null 2>&1 || { echo "FALHA: gedra-demo"; exit 1; }
# Two copies of the database on the server: a plain folder and an accented one.
for pasta in "$dados/bases/ARQ2008" "$dados/Bases Março/ARQ2008"; do
  mkdir -p "$pasta" && cp "$trabalho/demo/ARQ2008/MURT2008.FDB" "$pasta/"
done
chmod -R a+rwX "$dados"
murt() { # PASTA CAMINHO_BASE: Murt.ini for the server mode, in UTF-8 (as an editor writes it)
  mkdir -p "$1"
  printf '[MURT]\r\nAno=2008\r\nServidor=%s\r\nCaminho_Base_Dados=%s/\r\nSO_Servidor=LINUX\r\n' "$endereco" "$2" >"$1/Murt.ini"
}

# The Linux run, the reference.
murt "$trabalho/linux-config" "$dados/bases"
mkdir -p "$trabalho/linux"
"$linux/gedra-lote" --config "$trabalho/linux-config" --referencia TODOS --saida "$trabalho/linux" \
  --log "$trabalho/linux-erros.txt" -q >"$trabalho/linux.out" 2>&1
rc_linux=$?
echo "Linux: status $rc_linux, $(ls "$trabalho/linux" | tr '\n' ' ')"
[ "$(ls "$trabalho/linux" | grep -c '^ARQ_')" -eq 4 ] || { falha "o gedra-lote do Linux não gravou os quatro arquivos"; cat "$trabalho/linux.out"; exit 1; }

comparar() { # DESCRICAO PASTA_SAIDA_UNIX LOG_UNIX RC SAIDA_DO_PROGRAMA
  local descricao="$1" saida="$2" log="$3" rc="$4" texto="$5" ok=1
  [ "$rc" = "$rc_linux" ] || { falha "$descricao: status $rc, no Linux $rc_linux"; ok=""; }
  for arquivo in "$trabalho"/linux/ARQ_* "$trabalho/linux/SHA256SUMS"; do
    local nome; nome="$(basename "$arquivo")"
    cmp -s "$arquivo" "$saida/$nome" || { falha "$descricao: $nome difere do Linux (ou falta)"; ok=""; }
  done
  cmp -s "$trabalho/linux-erros.txt" "$log" || { falha "$descricao: o registro de erros difere do Linux"; ok=""; }
  [ -n "$ok" ] && echo "ok: $descricao (status $rc, os quatro arquivos, SHA256SUMS e o registro iguais ao Linux)" ||
    { sed 's/\r$//' "$texto" | head -20; ls -l "$saida"; }
}

# The bundle as a user has it: its folder copied to drive C:, nothing from the build's PATH.
executar() { # PASTA_PROGRAMA_UNIX ARGUMENTOS...
  local programa="$1"; shift
  WINEPATH= QT_PLUGIN_PATH= "$wine" "$programa/gedra-lote.exe" "$@"
}

# Plain names.
mkdir -p "$drive_c/saida-gedra"
murt "$trabalho/win-config" "$dados/bases"
executar "$gedra" --config "$trabalho/win-config" --referencia TODOS --saida 'C:\saida-gedra' \
  --log 'C:\saida-gedra-erros.txt' -q >"$trabalho/win.out" 2>&1
rc=$?
comparar "gedra-lote.exe pelo servidor" "$drive_c/saida-gedra" "$drive_c/saida-gedra-erros.txt" "$rc" "$trabalho/win.out"
rm -f "$drive_c/saida-gedra-erros.txt"

# Accents: the program's folder, the settings folder, the database's folder, the output.
mkdir -p "$drive_c/Programas Ação" && cp -r "$gedra" "$drive_c/Programas Ação/Gedra"
murt "$drive_c/users/José/Configuração" "$dados/Bases Março"
mkdir -p "$drive_c/Exportação Março"
executar "$drive_c/Programas Ação/Gedra" --config 'C:\users\José\Configuração' --referencia TODOS \
  --saida 'C:\Exportação Março' --log 'C:\users\José\erros de março.txt' -q >"$trabalho/win-acentos.out" 2>&1
rc=$?
comparar "gedra-lote.exe com acentos (C:\\Programas Ação, C:\\users\\José, Bases Março, C:\\Exportação Março)" \
  "$drive_c/Exportação Março" "$drive_c/users/José/erros de março.txt" "$rc" "$trabalho/win-acentos.out"

[ "$falhas" -eq 0 ] || { echo "$falhas falha(s)"; exit 1; }
