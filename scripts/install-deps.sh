#!/usr/bin/env bash
# Installs the Debian packages Skyramp builds and tests with. Skips what is already present.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0
  desktop-file-utils appstream librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "install-deps: missing packages (${missing[*]}) and no way to install them: run as root or give this user passwordless sudo." >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q >&2
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
