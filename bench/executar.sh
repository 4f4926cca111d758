#!/usr/bin/env bash
# The benchmark: builds in Release, keeps demo installations of 200 000 and 1 000 000
# journal lines in bench/dados/ (made once with gedra-demo), and for each size times
# gedra-lote for TODOS, consolidated, for one entity and for every entity in one run
# (--empresa todas), against the reference (the statements of the same run executed one
# by one, bench/referencia.cpp, up to GEDRA_BENCH_REFERENCIA_ATE lines): with the
# embedded engine, then through a private Firebird server on loopback (as the tests start
# one), and the window program for the consolidated run (gedra-bench-janela, on the
# offscreen platform unless QT_QPA_PLATFORM says otherwise); and times gedra-validar on the
# consolidated run's files against that run's own wall time (target: at most a tenth of
# it), and gedra-validar --comparar on those files and a copy of them against the
# validation's time (target: at most twice it, in at most 256 MB). Beside each size's
# runs stand the time of one scan of the year's journal lines by the engine itself
# (isql-fb, embedded: every column the journal needs, folded into an aggregate, nothing
# sent per line) and the floor of a consolidated run: that scan plus the writes every run
# must make (the work table emptied and filled, the consolidated rows of CONPLA_MES
# rewritten), timed in isql. Prints a Markdown table, the server and window times over the
# embedded gedra-lote's, all sets over the consolidated set, and the scaling exponents of
# the wall time from 200 000 to 1 000 000 lines and, with the 5 000 000-line row, from
# 1 000 000 to 5 000 000.
#
#   bench/executar.sh                     both sizes (about 15 minutes)
#   GEDRA_BENCH_LINHAS="200000" bench/executar.sh
#   GEDRA_BENCH_SERVIDOR=0                without the server rows
#   GEDRA_BENCH_REFERENCIA_ATE=1000000    the reference at 1 000 000 lines too (minutes)
#   GEDRA_BENCH_5M=1                      adds the 5 000 000-line size, embedded gedra-lote
#                                         only (no reference, window or server: making its
#                                         database alone takes several minutes)
#
# Each size starts from the database as gedra-demo made it; before each kind of run,
# untimed runs of that kind leave the work table as a previous run would, so every timed
# run empties a full work table, as it does at a real installation. The CPU
# column is the process's user and system time, which a machine busy with other work
# changes less than the wall time.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
dados="$raiz/bench/dados"
bin="${GEDRA_BENCH_BIN:-$raiz/build/bin}"
tamanhos=(${GEDRA_BENCH_LINHAS:-200000 1000000})
# The reference takes minutes at a million lines: it runs up to this size.
referencia_ate="${GEDRA_BENCH_REFERENCIA_ATE:-200000}"
empresa="${GEDRA_BENCH_EMPRESA:-1}"
com_servidor="${GEDRA_BENCH_SERVIDOR:-1}"
[ "${GEDRA_BENCH_5M:-0}" = 1 ] && tamanhos+=(5000000)

# GEDRA_BENCH_BIN: executables already built elsewhere (then nothing is built).
if [ -z "${GEDRA_BENCH_BIN:-}" ]; then
  "$raiz/scripts/instalar.sh"
  "$raiz/scripts/compilar.sh"
fi
mkdir -p "$dados"

# Seconds since the epoch, with decimals.
agora() { date +%s.%N; }

# Runs a program that writes the four files into a folder; sets SEGUNDOS, CPU and RSS_MB.
cronometrar() {
  local saida="$1"; shift
  rm -rf "$saida"; mkdir -p "$saida"
  local inicio fim codigo=0
  inicio=$(agora)
  /usr/bin/time -v -o "$saida.tempo" "$@" >"$saida.log" 2>&1 || codigo=$?
  fim=$(agora)
  # 0: written; 1: written with data problems (the demo has some on purpose).
  if [ "$codigo" -gt 1 ]; then
    echo "$1 falhou ($codigo); veja $saida.log" >&2
    exit 1
  fi
  SEGUNDOS=$(awk -v a="$inicio" -v b="$fim" 'BEGIN {printf "%.3f", b - a}')
  CPU=$(awk -F': ' '/User time|System time/ {s += $2} END {printf "%.1f", s}' "$saida.tempo")
  RSS_MB=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$saida.tempo")
}

# Runs gedra-validar --comparar on a folder against a copy of it whose receipt is gone and
# whose first journal record gained one cent, so every record of both is read, hashed,
# sorted and matched; sets SEGUNDOS, CPU and RSS_MB.
comparar() {
  local pasta="$1" copia="$1-anterior" inicio fim codigo=0
  rm -rf "$copia"
  cp -r "$pasta" "$copia"
  rm -f "$copia/SHA256SUMS"
  python3 - "$copia" <<'PY'
import glob, sys
nome = glob.glob(sys.argv[1] + "/ARQ_4.1.1_*")[0]
with open(nome, "r+b") as f:
    registro = bytearray(f.read(284))
    registro[108] = ord("0") + (registro[108] - ord("0") + 1) % 10
    f.seek(0)
    f.write(registro)
PY
  inicio=$(agora)
  /usr/bin/time -v -o "$pasta.comparar.tempo" "$bin/gedra-validar" "$pasta" --comparar "$copia" \
    >"$pasta.comparar.log" 2>&1 || codigo=$?
  fim=$(agora)
  # 1: the sets differ, as they must.
  if [ "$codigo" -ne 1 ]; then
    echo "gedra-validar --comparar saiu com $codigo; veja $pasta.comparar.log" >&2
    exit 1
  fi
  SEGUNDOS=$(awk -v a="$inicio" -v b="$fim" 'BEGIN {printf "%.3f", b - a}')
  CPU=$(awk -F': ' '/User time|System time/ {s += $2} END {printf "%.1f", s}' "$pasta.comparar.tempo")
  RSS_MB=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$pasta.comparar.tempo")
  rm -rf "$copia"
}

# Runs gedra-validar on a folder; sets SEGUNDOS, CPU and RSS_MB.
validar() {
  local pasta="$1" inicio fim codigo=0
  inicio=$(agora)
  /usr/bin/time -v -o "$pasta.validar.tempo" "$bin/gedra-validar" "$pasta" >"$pasta.validar.log" 2>&1 ||
    codigo=$?
  fim=$(agora)
  # 0: no error; 1: errors found (the demo has some on purpose).
  if [ "$codigo" -gt 1 ]; then
    echo "gedra-validar falhou ($codigo); veja $pasta.validar.log" >&2
    exit 1
  fi
  SEGUNDOS=$(awk -v a="$inicio" -v b="$fim" 'BEGIN {printf "%.3f", b - a}')
  CPU=$(awk -F': ' '/User time|System time/ {s += $2} END {printf "%.1f", s}' "$pasta.validar.tempo")
  RSS_MB=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$pasta.validar.tempo")
}

# One scan of the year's journal lines by the engine, every column the journal file needs
# read (and folded into an aggregate, so nothing is sent per line); sets VARREDURA (seconds).
varrer() {
  local banco="$1" inicio fim
  inicio=$(agora)
  echo "SELECT COUNT(*), MAX(DATAE), MAX(BALCO), MAX(VINGRUPO), MAX(VINCODIGO), MAX(SEQUENCIA), MAX(IE),
    MAX(SUBSTRING(DISCRI FROM 1 FOR 149)), MAX(EMPRESA), SUM(DEBIT), SUM(CREDI) FROM CONDIA
    WHERE BALCO IS NOT NULL AND DATAE >= '2008-01-01' AND DATAE <= '2008-12-31';" |
    isql-fb -q -user SYSDBA "$banco" >"$dados/varredura.log" 2>&1
  fim=$(agora)
  VARREDURA=$(awk -v a="$inicio" -v b="$fim" 'BEGIN {printf "%.3f", b - a}')
}

# The writes any consolidated run must make, timed in isql on the tables as a run left
# them: the work table emptied and its rows inserted again, the consolidated rows of
# CONPLA_MES deleted and inserted again, each committed. Twice, the second timed (the
# first leaves the deleted rows a previous run leaves). Sets GRAVACOES (seconds).
gravar_piso() {
  local banco="$1" inicio fim
  isql-fb -q -user SYSDBA "$banco" >"$dados/piso.log" 2>&1 <<'SQL'
RECREATE TABLE GEDRA_BENCH_CONDIA (UG INTEGER, DATAE DATE, BALCO VARCHAR(12) CHARACTER SET WIN1252,
  CREDI DOUBLE PRECISION, DEBIT DOUBLE PRECISION);
RECREATE TABLE GEDRA_BENCH_MES (MES SMALLINT, UG INTEGER, BALCO VARCHAR(6) CHARACTER SET WIN1252,
  SALDO_INICIAL NUMERIC(18,4), DEBIT NUMERIC(18,4), CREDI NUMERIC(18,4), SALDO_FINAL NUMERIC(18,4),
  TIPO_FINAL VARCHAR(2) CHARACTER SET WIN1252, OBS VARCHAR(20) CHARACTER SET WIN1252);
COMMIT;
INSERT INTO GEDRA_BENCH_CONDIA SELECT UG, DATAE, BALCO, CREDI, DEBIT FROM GEDRA_CONDIA;
INSERT INTO GEDRA_BENCH_MES SELECT MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, TIPO_FINAL, OBS
  FROM CONPLA_MES WHERE TIPO_FINAL = 'CO';
COMMIT;
SQL
  local vez
  for vez in 1 2; do
    inicio=$(agora)
    isql-fb -q -user SYSDBA "$banco" >>"$dados/piso.log" 2>&1 <<'SQL'
DELETE FROM GEDRA_CONDIA;
INSERT INTO GEDRA_CONDIA (UG, DATAE, BALCO, CREDI, DEBIT) SELECT UG, DATAE, BALCO, CREDI, DEBIT FROM GEDRA_BENCH_CONDIA;
COMMIT;
DELETE FROM CONPLA_MES WHERE TIPO_FINAL = 'CO';
INSERT INTO CONPLA_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, TIPO_FINAL, OBS)
  SELECT MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, TIPO_FINAL, OBS FROM GEDRA_BENCH_MES;
COMMIT;
SQL
    fim=$(agora)
  done
  GRAVACOES=$(awk -v a="$inicio" -v b="$fim" 'BEGIN {printf "%.3f", b - a}')
  printf 'DROP TABLE GEDRA_BENCH_CONDIA;\nDROP TABLE GEDRA_BENCH_MES;\nCOMMIT;\n' |
    isql-fb -q -user SYSDBA "$banco" >>"$dados/piso.log" 2>&1
}

lote() {
  local config="$1" saida="$2"; shift 2
  cronometrar "$saida" "$bin/gedra-lote" --config "$config" --saida "$saida" "$@"
}

# The window program: its own timing, from the button to the end of the run.
janela() {
  local config="$1" saida="$2"; shift 2
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
    cronometrar "$saida" "$bin/gedra-bench-janela" --config "$config" --saida "$saida" "$@"
  SEGUNDOS=$(grep -E '^[0-9.]+$' "$saida.log" | tail -1)
}

# A private server on loopback for the database of one size: SERVIDOR_CONFIG is the
# installation folder that reaches it; parar_servidor stops it.
iniciar_servidor() {
  local pasta="$1"
  SERVIDOR_CONFIG="$pasta/servidor"
  rm -rf "$SERVIDOR_CONFIG"
  coproc SERVIDOR { "$bin/gedra-bench-servidor" "$SERVIDOR_CONFIG" "$pasta" 2>&1; }
  local linha
  read -r linha <&"${SERVIDOR[0]}"
  case "$linha" in
    pronto*) ;;
    *) echo "servidor: $linha" >&2; exit 1 ;;
  esac
}
parar_servidor() {
  exec {SERVIDOR[1]}>&-
  wait "$SERVIDOR_PID" 2>/dev/null || true
}

# A row of the table; a reference of "-" is a size run without one.
linha_md() {
  local n="$1" rotulo="$2" modo="$3" ref="$4"
  local por_segundo razao varredura
  por_segundo=$(awk -v n="$n" -v s="$SEGUNDOS" 'BEGIN {printf "%.0f", n / s}')
  razao=$(awk -v s="$SEGUNDOS" -v r="$ref" 'BEGIN {if (r == "-") print "-"; else printf "%.3f", s / r}')
  varredura=$(awk -v s="$SEGUNDOS" -v v="$VARREDURA" 'BEGIN {printf "%.1f", s / v}')
  linhas_md+=("$(printf '| %9d | %-20s | %-9s | %8.1f | %6.1f | %9.0f | %5d | %9s | %5s | %6.2f | %5s |' \
    "$n" "$rotulo" "$modo" "$SEGUNDOS" "$CPU" "$por_segundo" "$RSS_MB" "$ref" "$razao" "$VARREDURA" \
    "$varredura")")
}

referencia() {
  local config="$1"; shift
  "$bin/gedra-referencia" --config "$config" "$@" 2>>"$dados/referencia.log"
}

linhas_md=()
comparacoes=()
declare -A tempo referencia_de
for n in "${tamanhos[@]}"; do
  pasta="$dados/$n"
  banco="$pasta/ARQ2008/MURT2008.FDB"
  if [ ! -f "$pasta/original.fdb" ]; then
    "$bin/gedra-demo" --out "$pasta" --linhas "$n" --semente 1 --substituir >/dev/null
    cp "$banco" "$pasta/original.fdb"
  fi
  cp "$pasta/original.fdb" "$banco"
  # The installation's Murt.ini names its own folder (bench/dados may have been copied
  # from another checkout).
  sed -i "s|^Caminho_Base_Dados=.*|Caminho_Base_Dados=${pasta//\//\\\\}\\\\|" "$pasta/Murt.ini"
  echo "== $n linhas" >>"$dados/referencia.log"
  # Twice: the first reads the file into the system's cache, as the runs find it.
  varrer "$banco"
  varrer "$banco"

  if [ "$n" -ge 5000000 ]; then
    for execucao in consolidado entidade todas; do
      args=(--referencia TODOS)
      rotulo="TODOS, consolidado"
      if [ "$execucao" = entidade ]; then
        args+=(--empresa "$empresa")
        rotulo="TODOS, entidade $empresa"
      fi
      if [ "$execucao" = todas ]; then
        args+=(--empresa todas)
        rotulo="TODOS, todas entidades"
      fi
      lote "$pasta" "$pasta/saida-aquecimento" "${args[@]}"
      lote "$pasta" "$pasta/saida-$execucao" "${args[@]}"
      tempo[$n,$execucao]=$SEGUNDOS
      linha_md "$n" "$rotulo" embutido -
    done
    comparacoes+=("$(printf 'todas as entidades / consolidado, %d linhas: %.2f' "$n" \
      "$(awk -v a="${tempo[$n,todas]}" -v b="${tempo[$n,consolidado]}" 'BEGIN {print a / b}')")")
    continue
  fi

  for execucao in consolidado entidade; do
    args=(--referencia TODOS)
    rotulo="TODOS, consolidado"
    if [ "$execucao" = entidade ]; then
      args+=(--empresa "$empresa")
      rotulo="TODOS, entidade $empresa"
    fi
    # The reference leaves the work table with a row per movement and level. Untimed,
    # twice: the table (and its old rows, gone by the second time) as a previous run of
    # the same kind leaves it.
    ref=-
    [ "$n" -le "$referencia_ate" ] && ref=$(referencia "$pasta" "${args[@]}")
    lote "$pasta" "$pasta/saida-aquecimento" "${args[@]}"
    lote "$pasta" "$pasta/saida-aquecimento" "${args[@]}"
    referencia_de[$execucao]=$ref
    lote "$pasta" "$pasta/saida-$execucao" "${args[@]}"
    tempo[$n,$execucao]=$SEGUNDOS
    linha_md "$n" "$rotulo" embutido "$ref"
    if [ "$execucao" = consolidado ]; then
      # The floor: the scan and the writes every consolidated run must make.
      gravar_piso "$banco"
      comparacoes+=("$(printf 'piso, %d linhas: varredura %.2f s + gravações %.2f s = %.2f s; consolidado / piso: %.2f' \
        "$n" "$VARREDURA" "$GRAVACOES" "$(awk -v a="$VARREDURA" -v b="$GRAVACOES" 'BEGIN {print a + b}')" \
        "$(awk -v s="$SEGUNDOS" -v a="$VARREDURA" -v b="$GRAVACOES" 'BEGIN {print s / (a + b)}')")")
      # Every set of the year from one read, against the consolidated run alone.
      consolidado_s=$SEGUNDOS
      lote "$pasta" "$pasta/saida-aquecimento" "${args[@]}" --empresa todas
      lote "$pasta" "$pasta/saida-todas" "${args[@]}" --empresa todas
      tempo[$n,todas]=$SEGUNDOS
      linha_md "$n" "TODOS, todas entidades" embutido -
      comparacoes+=("$(printf 'todas as entidades / consolidado, %d linhas: %.2f' "$n" \
        "$(awk -v a="$SEGUNDOS" -v b="$consolidado_s" 'BEGIN {print a / b}')")")
      SEGUNDOS=$consolidado_s
      # The check of what that run wrote; its reference is the run's own wall time.
      execucao_s=$SEGUNDOS
      validar "$pasta/saida-consolidado"
      linha_md "$n" "gedra-validar, consol." validação "$execucao_s"
      # Two sets compared against one validated: the target is at most twice its time.
      validacao_s=$SEGUNDOS
      comparar "$pasta/saida-consolidado"
      linha_md "$n" "gedra-validar --comparar" comparação "$validacao_s"
      janela "$pasta" "$pasta/saida-janela" "${args[@]:2}"
      linha_md "$n" "$rotulo" janela "$ref"
      comparacoes+=("$(printf 'janela / gedra-lote, %d linhas, %s: %.2f' "$n" "$rotulo" \
        "$(awk -v a="$SEGUNDOS" -v b="${tempo[$n,$execucao]}" 'BEGIN {print a / b}')")")
    fi
  done

  if [ "$com_servidor" = 1 ]; then
    iniciar_servidor "$pasta"
    for execucao in consolidado entidade; do
      args=(--referencia TODOS)
      rotulo="TODOS, consolidado"
      if [ "$execucao" = entidade ]; then
        args+=(--empresa "$empresa")
        rotulo="TODOS, entidade $empresa"
      fi
      lote "$SERVIDOR_CONFIG" "$pasta/saida-aquecimento" "${args[@]}"
      lote "$SERVIDOR_CONFIG" "$pasta/saida-servidor-$execucao" "${args[@]}"
      linha_md "$n" "$rotulo" servidor "${referencia_de[$execucao]}"
      comparacoes+=("$(printf 'servidor / embutido, %d linhas, %s: %.2f' "$n" "$rotulo" \
        "$(awk -v a="$SEGUNDOS" -v b="${tempo[$n,$execucao]}" 'BEGIN {print a / b}')")")
    done
    parar_servidor
  fi
done

echo
echo "$(nproc) núcleos, $(free -g | awk '/^Mem:/ {print $2}') GB de memória"
echo
echo "carga média: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| linhas do diário | execução | modo | segundos | CPU (s) | linhas/s | pico RSS (MB) | referência (s) | razão | varredura (s) | ÷ varredura |"
echo "|---:|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
printf '%s\n' "${linhas_md[@]}"
echo
printf '%s\n' "${comparacoes[@]}"
if [ -n "${tempo[200000,consolidado]:-}" ] && [ -n "${tempo[1000000,consolidado]:-}" ]; then
  echo
  for execucao in consolidado entidade; do
    expoente=$(awk -v a="${tempo[200000,$execucao]}" -v b="${tempo[1000000,$execucao]}" \
      'BEGIN {printf "%.3f", log(b / a) / log(5)}')
    printf 'Expoente de escala de 200 000 para 1 000 000 linhas (%s): %.2f\n' "$execucao" "$expoente"
  done
fi
if [ -n "${tempo[1000000,consolidado]:-}" ] && [ -n "${tempo[5000000,consolidado]:-}" ]; then
  echo
  for execucao in consolidado entidade todas; do
    expoente=$(awk -v a="${tempo[1000000,$execucao]}" -v b="${tempo[5000000,$execucao]}" \
      'BEGIN {printf "%.3f", log(b / a) / log(5)}')
    printf 'Expoente de escala de 1 000 000 para 5 000 000 linhas (%s): %.2f\n' "$execucao" "$expoente"
  done
fi
echo
echo "Tempos da referência por etapa: $dados/referencia.log"
