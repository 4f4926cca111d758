#!/usr/bin/env bash
# Installs the Debian packages that Gedra needs to build, test and run (only the missing ones).
# With arguments, installs those packages instead (windows.sh names what its build needs).
set -euo pipefail
PACOTES=("$@")
[ $# -gt 0 ] || PACOTES=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libsimpleini-dev libgtest-dev libgcrypt20-dev libzip-dev
  xvfb xauth poppler-utils time fonts-liberation2
  clang libclang-rt-14-dev
  clang-format clang-tidy
  dpkg-dev help2man librsvg2-bin desktop-file-utils appstream lintian
)
faltam=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
  echo "Instalando pacotes: ${faltam[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${faltam[@]}" >/dev/null
fi
[ $# -eq 0 ] || exit 0
# The embedded engine and a server share the lock folder; let both users write there.
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO mkdir -p /tmp/firebird && $SUDO chmod 1777 /tmp/firebird
