#!/usr/bin/env bash
# The fast tests (value types, database layer, settings, the run and the balances, the
# report, the validation) in a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan/. The server, fuzz, window and whole-program
# tests stay in the main build.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
alvos=(testes_format testes_db testes_settings testes_generation testes_balances testes_relatorio testes_validacao)
. "$raiz/scripts/sanitizadores.sh"
compilar_com_sanitizador "$raiz/build-asan" GEDRA_SANITIZAR sanitizadores "${alvos[@]}"
# Leaks are looked for where no database is opened: the embedded engine keeps threads
# running until the process ends, and LeakSanitizer's tracer does not survive them
# (it crashes now and then at exit). The tests that open databases run with the address
# and undefined-behaviour checks alone.
export LSAN_OPTIONS="suppressions=$raiz/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$raiz/build-asan"
# (The comparison of a package gedra-lote delivered runs the programs on a database: a
# whole-program test, left to the main build.)
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  ctest_sanitizado --output-on-failure -j"$(nproc)" --timeout 600 -L '^(testes_format|testes_relatorio|testes_validacao)$' \
  -E '^ComparacaoEntregasReais\.' "$@"
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" \
  ctest_sanitizado --output-on-failure -j"$(nproc)" --timeout 600 -L '^(testes_db|testes_settings|testes_generation|testes_balances)$' "$@"
