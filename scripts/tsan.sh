#!/usr/bin/env bash
# The tests whose runs use threads (the run with its watcher and work-table refill, the
# balances, the main window running the generation on its own thread, on the offscreen
# platform) in a Debug build with ThreadSanitizer, in build-tsan/.
#
# The Firebird client and its embedded engine, and Qt, are not built with ThreadSanitizer:
# what they do among their own threads is invisible to it and reported as races that are
# not ours. scripts/tsan.supp leaves out the reports raised inside those libraries
# (called_from_lib); every report in our own code fails the run.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
. "$raiz/scripts/sanitizadores.sh"
compilar_com_sanitizador "$raiz/build-tsan" GEDRA_SANITIZAR_THREADS ThreadSanitizer testes_generation testes_balances testes_windows
export TSAN_OPTIONS="suppressions=$raiz/scripts/tsan.supp:halt_on_error=1:detect_deadlocks=0:report_signal_unsafe=0:ignore_noninstrumented_modules=1"
cd "$raiz/build-tsan"
# The runs from beginning to end, the cancel and the waits: the tests that start threads.
ctest_sanitizado --output-on-failure -j"$(nproc)" --timeout 900 -L '^(testes_generation|testes_balances|testes_windows)$' \
  -R 'Geracao|Saldos|Cancel|Espera|Janela|Trabalho' "$@"
