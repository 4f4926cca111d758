#!/usr/bin/env bash
# The house style and checks: every C++ source of the tree formatted as .clang-format says,
# no circle of files in any folder of src/, none of our types with the old T prefix, and
# clang-tidy with the checks of .clang-tidy and each folder's naming rule on every folder
# of src/, failing on any finding. Needs the build's compile_commands.json
# (scripts/compilar.sh).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
mapfile -t fontes < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${fontes[@]}"; then
  echo "Há fontes fora do estilo da casa; formate-os com: clang-format -i ARQUIVO" >&2
  exit 1
fi
# No circle of files in a folder of src/: the run's stages pass values one way, the data
# module's pieces build one on another.
mapfile -t pastas < <(ls -d "$raiz"/src/*/)
python3 "$raiz/scripts/ciclos.py" "${pastas[@]}"
# Our own classes carry no old desktop prefix: a T before a capital is the original
# program's names only.
if grep -nE '^\s*(class|struct)\s+T[A-Z][A-Za-z0-9_]*\s*[:{]' "${fontes[@]}" |
  grep -vE '\b(TfrmPrincipalGedra|TFrmPesquisaEmpresa|TFrmErros|TfrmAguardeVista|TForm1|Tdm|TGeracao)\b'; then
  echo "Tipos nossos sem o prefixo T (CONTRIBUTING.md, Names)" >&2
  exit 1
fi
# Every folder of src/ as this platform builds it (the Windows twins are built and checked
# by the cross-build's compiler): the checks of .clang-tidy, and the naming rule of each
# folder's own .clang-tidy.
mapfile -t fontesSrc < <(git ls-files 'src/*.cpp' | grep -v 'Windows\.cpp$')
saida="$raiz/build/clang-tidy.log"
if ! run-clang-tidy -p "$raiz/build" -quiet -j"$(nproc)" "${fontesSrc[@]}" >"$saida" 2>&1; then
  grep -E 'warning:|error:' "$saida" | sort -u | head -40
  echo "clang-tidy encontrou problemas nas fontes; veja $saida" >&2
  exit 1
fi
