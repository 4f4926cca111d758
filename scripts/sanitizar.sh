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
# The Firebird engine is not ours and keeps caches for the life of the process: leaks
# are looked for in our code only.
export LSAN_OPTIONS="suppressions=$raiz/scripts/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$pasta"
rotulos=$(IFS='|'; echo "${alvos[*]}" | sed 's/|testes_db//')
ctest --output-on-failure -j"$(nproc)" --timeout 600 -L "^($rotulos)\$" "$@"
# The database layer's own tests end programs while the engine's threads still run (on
# purpose: shutdown order, a library shut down twice), which LeakSanitizer's tracer does
# not survive; they run with the address checks alone.
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" ctest --output-on-failure -j"$(nproc)" --timeout 600 -L '^testes_db$' "$@"
