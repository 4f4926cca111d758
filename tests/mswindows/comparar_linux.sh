#!/usr/bin/env bash
# comparar_linux.sh BIN_WINDOWS BIN_LINUX WINE PASTA_TRABALHO
# The Windows programs (under wine here) against the Linux ones on the same input: the
# command lines (--help, --version, wrong options: output and exit status), and
# gedra-validar on file sets that the Linux programs wrote (as written, damaged, one file
# short), with the same findings, the same exit status and the same JSON byte for byte;
# the same in a folder with accents (C:\Exportação Março). Exit 77 (skipped) without the Linux build.
set -uo pipefail
win="$1" linux="$2" wine="$3" trabalho="$4"
for p in gedra-lote gedra-validar gedra-demo GedraMURT8; do
  [ -x "$linux/$p" ] || { echo "sem o programa Linux $linux/$p: comparação pulada"; exit 77; }
done
rm -rf "$trabalho" && mkdir -p "$trabalho"
falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }

# Runs one side; leaves out/err (without the CR of Windows line ends) and the status.
executar() { # LADO PROGRAMA ARGUMENTOS...
  local lado="$1" programa="$2"; shift 2
  if [ "$lado" = linux ]; then
    QT_QPA_PLATFORM=offscreen "$linux/$programa" "$@" >"$trabalho/$lado.out" 2>"$trabalho/$lado.err"
  else
    "$wine" "$win/$programa.exe" "$@" >"$trabalho/$lado.out" 2>"$trabalho/$lado.err"
  fi
  echo $? >"$trabalho/$lado.rc"
  sed -i 's/\r$//' "$trabalho/$lado.out" "$trabalho/$lado.err"
}

# The lines on where Murt.ini is looked for, on the editors that write UTF-8 and the
# examples' folders name each platform's own.
semLugaresUsuario() {
  grep -v -e '~/.config/gedra' -e '/etc/gedra' -e '%APPDATA%' -e 'editores do Linux' -e 'Bloco de Notas' \
    -e '~/srp' -e 'C:\\SRP' -e '/srv/murt' -e 'C:\\MURT_8' "$1"
}

comparar() { # DESCRICAO PROGRAMA ARGUMENTOS...
  local descricao="$1"; shift
  executar linux "$@"; executar windows "$@"
  cmp -s "$trabalho/linux.rc" "$trabalho/windows.rc" ||
    falha "$descricao: código de saída $(cat "$trabalho/linux.rc") no Linux, $(cat "$trabalho/windows.rc") no Windows"
  for canal in out err; do
    diff <(semLugaresUsuario "$trabalho/linux.$canal") <(semLugaresUsuario "$trabalho/windows.$canal") \
      >"$trabalho/diff" || { falha "$descricao: saída ($canal) difere"; head -20 "$trabalho/diff"; }
  done
  echo "ok: $descricao"
}

for p in gedra-lote gedra-validar GedraMURT8; do
  comparar "$p --help" "$p" --help
  comparar "$p --version" "$p" --version
  comparar "$p --opcao-inexistente" "$p" --opcao-inexistente
done
comparar "gedra-validar sem pasta" gedra-validar
comparar "gedra-validar --ano inválido" gedra-validar . --ano=20x8
comparar "gedra-lote --referencia inválida" gedra-lote --referencia 13

# File sets written by the Linux programs from a small demo database.
demo="$trabalho/demo" conjuntos="$trabalho/conjuntos"
"$linux/gedra-demo" --out "$demo" --linhas 400 --semente 7 >/dev/null 2>&1 || { echo "FALHA: gedra-demo"; exit 1; }
mkdir -p "$conjuntos/gerado"
"$linux/gedra-lote" --config "$demo" --referencia TODOS --saida "$conjuntos/gerado" --silencioso >/dev/null 2>&1
[ "$(ls "$conjuntos/gerado" | wc -l)" -ge 4 ] || { echo "FALHA: gedra-lote não gravou o conjunto"; ls -l "$conjuntos/gerado"; exit 1; }
# Damaged copies: a debit/credit flag blanked, a record cut short, a byte outside
# Windows-1252, a file missing.
cp -r "$conjuntos/gerado" "$conjuntos/danificado"
perl -pi -e 'substr($_, 109, 1) = " " if $. == 2' "$conjuntos/danificado"/ARQ_4.1.1_*
perl -pi -e 's/.{5}(\r?\n)$/$1/ if $. == 3' "$conjuntos/danificado"/ARQ_4.9.2_*
perl -pi -e 'substr($_, 20, 1) = "\x81" if $. == 1' "$conjuntos/danificado"/ARQ_4.9.3_*
cp -r "$conjuntos/gerado" "$conjuntos/incompleto"
rm "$conjuntos/incompleto"/ARQ_4.1.2_*

# The receipt's operator and moment are the run's own, not the files': left out of the
# comparison.
json_igual() {
  local a b
  a="$(sed -E 's/"operador":"[^"]*","data_hora":"[^"]*"/"operador":"","data_hora":""/' "$1")"
  b="$(sed -E 's/"operador":"[^"]*","data_hora":"[^"]*"/"operador":"","data_hora":""/' "$2")"
  [ "$a" = "$b" ]
}

for conjunto in gerado danificado incompleto; do
  pasta="$conjuntos/$conjunto"
  executar linux gedra-validar "$pasta" --json "$trabalho/linux.json"
  cp "$trabalho/linux.out" "$trabalho/linux-validar.out"; cp "$trabalho/linux.rc" "$trabalho/linux-validar.rc"
  executar windows gedra-validar "$pasta" --json "$trabalho/windows.json"
  cmp -s "$trabalho/linux-validar.rc" "$trabalho/windows.rc" || falha "validação $conjunto: código de saída difere"
  diff "$trabalho/linux-validar.out" "$trabalho/windows.out" >"$trabalho/diff" ||
    { falha "validação $conjunto: achados diferem"; head -20 "$trabalho/diff"; }
  json_igual "$trabalho/linux.json" "$trabalho/windows.json" || falha "validação $conjunto: JSON difere"
  echo "ok: validação $conjunto ($(cat "$trabalho/windows.rc"), $(wc -l <"$trabalho/windows.out") linhas, JSON igual)"
done
grep -q 'arquivo-ausente' "$trabalho/windows.out" || falha "o conjunto incompleto passou sem o aviso do arquivo ausente"

# The damaged set again, in a folder with accents on drive C: of the wine prefix.
drive_c="${WINEPREFIX:-$(cd "$(dirname "$wine")/.." && pwd)/build-win/wine}/drive_c"
acentuada="$drive_c/Exportação Março"
rm -rf "$acentuada" && cp -r "$conjuntos/danificado" "$acentuada"
executar linux gedra-validar "$conjuntos/danificado" --json "$trabalho/linux.json"
cp "$trabalho/linux.out" "$trabalho/linux-validar.out"
executar windows gedra-validar 'C:\Exportação Março' --json 'C:\Exportação Março\validacao.json'
diff "$trabalho/linux-validar.out" "$trabalho/windows.out" >"$trabalho/diff" ||
  { falha "C:\\Exportação Março: achados diferem"; head -20 "$trabalho/diff"; }
json_igual "$trabalho/linux.json" "$acentuada/validacao.json" || falha "C:\\Exportação Março: JSON difere"
echo "ok: C:\\Exportação Março"

[ "$falhas" -eq 0 ] || { echo "$falhas falha(s)"; exit 1; }
