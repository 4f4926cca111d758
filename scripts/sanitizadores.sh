# Shared by sanitizar.sh and tsan.sh (sourced, not run): the Debug build with one
# sanitizer, and ctest run so that the sanitizer's own start-up troubles do not pass for
# faults of ours.

# compilar_com_sanitizador PASTA OPCAO_CMAKE DESCRICAO ALVO...
compilar_com_sanitizador() {
  local pasta="$1" opcao="$2" descricao="$3"
  shift 3
  local log="$pasta/compilacao.log" lancador=()
  mkdir -p "$pasta"
  command -v ccache >/dev/null 2>&1 && lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if ! { cmake -S "$raiz" -B "$pasta" -DCMAKE_BUILD_TYPE=Debug "-D$opcao=ON" "${lancador[@]}" &&
         cmake --build "$pasta" -j"$(nproc)" --target "$@"; } >"$log" 2>&1; then
    grep -E -B2 -A8 'error|Error' "$log" | head -80
    echo "Falha na compilação com $descricao; veja $log" >&2
    exit 1
  fi
}

# ctest_sanitizado ARGUMENTOS_DO_CTEST...
# Runs ctest in the current build folder without address-space randomisation (the
# sanitizers lay their shadow memory at fixed addresses, and a randomised library or heap
# placed there makes the mapping fail). A test that still died because the sanitizer
# could not map its memory ("failed to allocate ... (errno: 12)", "unexpected memory
# mapping") never ran our code: those are run again, up to four times (one window test
# meets this about one run in five under ThreadSanitizer). A failure with any report of
# the sanitizer about our code stands.
ctest_sanitizado() {
  local sem_aslr=() tentativa
  setarch "$(uname -m)" -R true 2>/dev/null && sem_aslr=(setarch "$(uname -m)" -R)
  if "${sem_aslr[@]}" ctest "$@"; then
    return 0
  fi
  for tentativa in 1 2 3 4; do
    local registro=Testing/Temporary/LastTest.log
    if grep -qE 'WARNING: (Thread|Address|Leak)Sanitizer|ERROR: (Address|Leak)Sanitizer: [a-z]|runtime error:' "$registro" ||
       ! grep -qE 'Sanitizer failed to allocate|unexpected memory mapping|Sanitizer: out of memory' "$registro"; then
      return 1
    fi
    echo "O sanitizador não conseguiu mapear sua memória em algum teste; esses testes rodam de novo ($tentativa)." >&2
    if "${sem_aslr[@]}" ctest "$@" --rerun-failed; then
      return 0
    fi
  done
  return 1
}
