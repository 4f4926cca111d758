#!/usr/bin/env bash
# The house style and checks: every C++ source of the tree formatted as .clang-format says,
# no circle of files in src/generation, and clang-tidy with the checks of .clang-tidy on the
# engine (the layers without Qt; src/generation/.clang-tidy adds the naming rule there),
# failing on any finding. Needs the build's compile_commands.json (scripts/compilar.sh).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
mapfile -t fontes < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${fontes[@]}"; then
  echo "Há fontes fora do estilo da casa; formate-os com: clang-format -i ARQUIVO" >&2
  exit 1
fi
# No circle of files in the run's folder: its stages pass values one way.
python3 "$raiz/scripts/ciclos.py" "$raiz/src/generation"
# The engine as this platform builds it (the Windows twins are built and checked by the
# cross-build's compiler).
mapfile -t motor < <(git ls-files 'src/format/*.cpp' 'src/db/*.cpp' 'src/settings/*.cpp' 'src/balances/*.cpp' \
  'src/generation/*.cpp' 'src/validation/*.cpp' | grep -v 'Windows\.cpp$')
saida="$raiz/build/clang-tidy.log"
if ! run-clang-tidy -p "$raiz/build" -quiet -j"$(nproc)" "${motor[@]}" >"$saida" 2>&1; then
  grep -E 'warning:|error:' "$saida" | sort -u | head -40
  echo "clang-tidy encontrou problemas no motor; veja $saida" >&2
  exit 1
fi
