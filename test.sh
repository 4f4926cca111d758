#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite with ctest.
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
"$raiz/scripts/instalar.sh"
"$raiz/scripts/compilar.sh"
# The house format and the engine's clang-tidy checks.
"$raiz/scripts/verificar_estilo.sh"
cd "$raiz/build"
ctest --output-on-failure -j2 --timeout 900 "$@"
# The fast tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
"$raiz/scripts/sanitizar.sh"
# The tests that run threads again under ThreadSanitizer.
"$raiz/scripts/tsan.sh"
# The Windows build, where Qt for MinGW is at hand: cross-built, then its tests under wine
# (those that need no database, the programs against the Linux ones, the window).
if [ -f "$raiz/../shared/toolchains/qt6.4.2-mingw64.tar.xz" ] || [ -f "$raiz/build-win/qt6-mingw/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  "$raiz/windows.sh" >/dev/null
  ctest --test-dir "$raiz/build-win/obj" --output-on-failure --timeout 900
fi
