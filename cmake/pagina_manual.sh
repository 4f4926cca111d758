#!/bin/sh
# pagina_manual.sh HELP2MAN PROGRAMA RESUMO INCLUIR SAIDA.1.gz: the manual page of a
# program from its --help and --version, compressed as Debian keeps them. The summary
# goes through an include file: help2man reads its own arguments as Latin-1.
set -eu
help2man="$1" programa="$2" resumo="$3" incluir="$4" saida="$5"
nome="$(basename "$programa")"
printf '[NAME]\n%s \\- %s\n' "$(printf '%s' "$nome" | sed 's/-/\\-/g')" "$resumo" > "$saida.h2m"
"$help2man" --no-info --locale=C.UTF-8 --section=1 --include="$saida.h2m" --include="$incluir" \
  --manual='Comandos do usu\('"'"'ario' --source="Gedra" "$programa" > "$saida.tmp"
gzip -9n < "$saida.tmp" > "$saida"
rm -f "$saida.tmp" "$saida.h2m"
