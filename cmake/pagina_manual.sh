#!/bin/sh
# pagina_manual.sh HELP2MAN PROGRAMA RESUMO CONFIGURACAO SAIDA.1.gz OUTROS: the manual
# page of a program from its --help and --version, compressed as Debian keeps them.
# CONFIGURACAO (the settings files and environment) goes only into the pages of the
# programs whose --help offers --config; OUTROS, the programs of the package separated
# by commas, fills "VEJA TAMBÉM" with all but this one. The summary goes through an
# include file: help2man reads its own arguments as Latin-1.
set -eu
help2man="$1" programa="$2" resumo="$3" configuracao="$4" saida="$5" outros="$6"
nome="$(basename "$programa")"
manual() { printf '%s' "$1" | sed 's/-/\\-/g'; }
printf '[NAME]\n%s \\- %s\n' "$(manual "$nome")" "$resumo" > "$saida.nome.h2m"
{
  printf '[VEJA TAMB\303\211M]\n'
  primeiro=1
  for outro in $(printf '%s' "$outros" | tr ',' ' '); do
    [ "$outro" = "$nome" ] && continue
    [ $primeiro -eq 1 ] || printf ',\n'
    printf '.BR %s (1)' "$(manual "$outro")"
    primeiro=0
  done
  printf '\n'
} > "$saida.veja.h2m"
set -- --include="$saida.nome.h2m"
if "$programa" --help | grep -q -- '--config'; then
  set -- "$@" --include="$configuracao"
fi
set -- "$@" --include="$saida.veja.h2m"
"$help2man" --no-info --locale=C.UTF-8 --section=1 "$@" \
  --manual='Comandos do usu\('"'"'ario' --source="Gedra" "$programa" > "$saida.tmp"
# help2man fills the example lines into one indented paragraph; each command keeps its
# own line, unfilled and less indented, so that none breaks at 80 columns.
awk '
  /^\.S[SH] / { if (exemplo) print ".fi"; exemplo = ($0 == ".SS \"Exemplo:\""); print; next }
  exemplo && /^\.IP$/ { print ".PP"; print ".nf"; next }
  exemplo && /^\.br$/ { next }
  { print }
  END { if (exemplo) print ".fi" }
' "$saida.tmp" > "$saida.tmp2" && mv "$saida.tmp2" "$saida.tmp"
# Accents as groff's own escapes: the page then reads the same without a UTF-8 locale.
sed -e "s/á/\\\\('a/g; s/é/\\\\('e/g; s/í/\\\\('i/g; s/ó/\\\\('o/g; s/ú/\\\\('u/g" \
    -e "s/Á/\\\\('A/g; s/É/\\\\('E/g; s/Í/\\\\('I/g; s/Ó/\\\\('O/g; s/Ú/\\\\('U/g" \
    -e 's/â/\\(^a/g; s/ê/\\(^e/g; s/ô/\\(^o/g; s/Â/\\(^A/g; s/Ê/\\(^E/g; s/Ô/\\(^O/g' \
    -e 's/ã/\\(~a/g; s/õ/\\(~o/g; s/Ã/\\(~A/g; s/Õ/\\(~O/g; s/ç/\\(,c/g; s/Ç/\\(,C/g' \
    -e 's/à/\\(`a/g; s/ü/\\(:u/g; s/«/\\(Fo/g; s/»/\\(Fc/g; s/—/\\(em/g; s/º/\\(Om/g; s/ª/\\(Of/g' \
    -e 's/…/.../g' "$saida.tmp" > "$saida.tmp2" && mv "$saida.tmp2" "$saida.tmp"
gzip -9n < "$saida.tmp" > "$saida"
rm -f "$saida.tmp" "$saida.nome.h2m" "$saida.veja.h2m"
