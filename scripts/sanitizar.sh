#!/usr/bin/env bash
# The fast tests (value types, database layer, settings, the run and the balances, the
# report, the validation) in a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan/. The server, fuzz, window and whole-program
# tests stay in the main build.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
pasta="$raiz/build-asan"
log="$pasta/compilacao.log"
alvos=(testes_format testes_db testes_settings testes_generation testes_balances testes_relatorio testes_validacao)
mkdir -p "$pasta"
lancador=()
command -v ccache >/dev/null 2>&1 && lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if ! { cmake -S "$raiz" -B "$pasta" -DCMAKE_BUILD_TYPE=Debug -DGEDRA_SANITIZAR=ON "${lancador[@]}" &&
       cmake --build "$pasta" -j"$(nproc)" --target "${alvos[@]}"; } >"$log" 2>&1; then
  grep -E -B2 -A8 'error|Error' "$log" | head -80
  echo "Falha na compilação com sanitizadores; veja $log" >&2
  exit 1
fi
# Leaks are looked for where no database is opened: the embedded engine keeps threads
# running until the process ends, and LeakSanitizer's tracer does not survive them
# (it crashes now and then at exit). The tests that open databases run with the address
# and undefined-behaviour checks alone.
export LSAN_OPTIONS="suppressions=$raiz/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$pasta"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  ctest --output-on-failure -j"$(nproc)" --timeout 600 -L '^(testes_format|testes_relatorio|testes_validacao)$' "$@"
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  ctest --output-on-failure -j"$(nproc)" --timeout 600 -L '^(testes_db|testes_settings|testes_generation|testes_balances)$' "$@"
