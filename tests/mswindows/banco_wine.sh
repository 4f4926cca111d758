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
. "$(dirname "$0")/servidor_wine.sh"
limpezas+=("$drive_c/Exportação Março" "$drive_c/saida-gedra" "$drive_c/Programas Ação" "$drive_c/users/José")

comparar() { # DESCRICAO PASTA_SAIDA_UNIX LOG_UNIX RC SAIDA_DO_PROGRAMA
  local descricao="$1" saida="$2" log="$3" rc="$4" texto="$5" ok=1
  [ "$rc" = "$rc_linux" ] || { falha "$descricao: status $rc, no Linux $rc_linux"; ok=""; }
  for nome in $(diferentes "$saida"); do falha "$descricao: $nome difere do Linux (ou falta)"; ok=""; done
  cmp -s "$trabalho/linux/SHA256SUMS" "$saida/SHA256SUMS" || { falha "$descricao: SHA256SUMS difere do Linux (ou falta)"; ok=""; }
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
