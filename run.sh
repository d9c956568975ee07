#!/usr/bin/env bash
# Installs what is missing, builds, and starts Pixtrel with the files given.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [[ -x build/bin/Pixtrel ]]; then
  exec build/bin/Pixtrel "$@"
fi
# Until the shell is built, show what the headless front end reads from each file.
for file in "$@"; do
  build/bin/pixtrel-cli info "$file"
done
