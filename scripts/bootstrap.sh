#!/usr/bin/env bash
# Installs the Debian packages the build needs, skipping those already present so that a warm
# machine goes straight to the build. "editor" installs only what the editor itself needs;
# "all" (the default) adds the tests, the benchmarks, the sanitizer and fuzz builds and the
# format check.
set -euo pipefail

editor_packages=(
    cmake ninja-build g++ pkg-config make
    qt6-base-dev libgl-dev
    libjpeg62-turbo-dev
    fonts-dejavu-core
)
dev_packages=(
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    libvterm-dev libansilove-dev
    fonts-liberation
    xvfb xauth
)

case "${1:-all}" in
editor) packages=("${editor_packages[@]}") ;;
all) packages=("${editor_packages[@]}" "${dev_packages[@]}") ;;
*)
    echo "usage: $0 [editor|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
