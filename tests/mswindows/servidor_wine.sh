# servidor_wine.sh: sourced by the tests that run the bundle's programs under wine through
# the tests' private Firebird server on loopback (banco_wine.sh, janela_servidor_wine.sh).
# Expects gedra (the bundle's folder), linux (the Linux build's programs), wine and
# trabalho (a work folder) to be set. Starts the server and puts a demo database on it,
# runs the Linux gedra-lote there as the reference ($trabalho/linux, $trabalho/linux-erros.txt,
# rc_linux), and defines falha, murt and diferentes. What a test leaves on drive C: goes in
# limpezas, removed with the server's stop when the test ends.
# Exit 77 (skipped) without the bundle's fbclient.dll, the Linux build or a Firebird server.
[ -f "$gedra/fbclient.dll" ] || { echo "sem $gedra/fbclient.dll (o cliente Firebird para Windows): pulado"; exit 77; }
for p in gedra-lote gedra-demo servidor-firebird-teste; do
  [ -x "$linux/$p" ] || { echo "sem o programa Linux $linux/$p: pulado"; exit 77; }
done
rm -rf "$trabalho" && mkdir -p "$trabalho"
falhas=0
falha() { echo "FALHA: $*"; falhas=$((falhas + 1)); }
prefixo="${WINEPREFIX:-$(cd "$(dirname "$wine")/.." && pwd)/build-win/wine}"
drive_c="$prefixo/drive_c"
limpezas=()

# The server lives while its standard input is open.
coproc SERVIDOR { "$linux/servidor-firebird-teste"; }
read -r -t 120 linha_endereco <&"${SERVIDOR[0]}" && read -r -t 10 linha_dados <&"${SERVIDOR[0]}"
[ -n "${linha_endereco:-}" ] || { wait "$SERVIDOR_PID"; [ $? -eq 77 ] && exit 77; echo "FALHA: o servidor não começou"; exit 1; }
endereco="${linha_endereco#ENDERECO=}" dados="${linha_dados#DADOS=}"
exec {para_servidor}>&"${SERVIDOR[1]}"
parar_servidor() {
  exec {para_servidor}>&- 2>/dev/null
  # The coprocess's own end too: the server stops only when no writer is left.
  [ -n "${SERVIDOR[1]:-}" ] && eval "exec ${SERVIDOR[1]}>&-" 2>/dev/null
  wait "$SERVIDOR_PID" 2>/dev/null
  [ ${#limpezas[@]} -eq 0 ] || rm -rf "${limpezas[@]}"
}
trap parar_servidor EXIT
echo "servidor: $endereco, bases em $dados"

"$linux/gedra-demo" --out "$trabalho/demo" --linhas 400 --semente 7 >/dev/null 2>&1 || { echo "FALHA: gedra-demo"; exit 1; }
# Two copies of the database on the server: a plain folder and an accented one.
for pasta in "$dados/bases/ARQ2008" "$dados/Bases Março/ARQ2008"; do
  mkdir -p "$pasta" && cp "$trabalho/demo/ARQ2008/MURT2008.FDB" "$pasta/"
done
chmod -R a+rwX "$dados"
murt() { # PASTA CAMINHO_BASE [LINHAS...]: Murt.ini for the server mode, in UTF-8 (as an editor writes it)
  local pasta="$1" base="$2"; shift 2
  mkdir -p "$pasta"
  { printf '[MURT]\r\nAno=2008\r\nServidor=%s\r\nCaminho_Base_Dados=%s/\r\nSO_Servidor=LINUX\r\n' "$endereco" "$base"
    [ $# -eq 0 ] || printf '%s\r\n' "$@"; } >"$pasta/Murt.ini"
}

# The Linux run, the reference.
murt "$trabalho/linux-config" "$dados/bases"
mkdir -p "$trabalho/linux"
"$linux/gedra-lote" --config "$trabalho/linux-config" --referencia TODOS --saida "$trabalho/linux" \
  --log "$trabalho/linux-erros.txt" -q >"$trabalho/linux.out" 2>&1
rc_linux=$?
echo "Linux: status $rc_linux, $(ls "$trabalho/linux" | tr '\n' ' ')"
[ "$(ls "$trabalho/linux" | grep -c '^ARQ_')" -eq 4 ] || { falha "o gedra-lote do Linux não gravou os quatro arquivos"; cat "$trabalho/linux.out"; exit 1; }

# Each of the Linux run's four files, byte for byte, in PASTA_SAIDA_UNIX; the names of those
# that differ or are missing go to standard output.
diferentes() { # PASTA_SAIDA_UNIX
  local arquivo
  for arquivo in "$trabalho"/linux/ARQ_*; do
    cmp -s "$arquivo" "$1/$(basename "$arquivo")" || basename "$arquivo"
  done
}
