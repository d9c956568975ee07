#!/usr/bin/env bash
# Checks the naming rule of .clang-tidy on the sources changed since the commit named in
# scripts/tidy-base, or since the revision given. A changed header is
# checked through the source file of the same name. Needs build/compile_commands.json.
#   scripts/tidy.sh [REVISION]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-$(cat scripts/tidy-base)}
mapfile -t changed < <(git diff --name-only --diff-filter=AMR "$base" -- 'src/*.cpp' 'src/*.h'; \
  git ls-files --others --exclude-standard -- 'src/*.cpp' 'src/*.h')
sources=()
for file in "${changed[@]}"; do
  candidate=${file%.h}; candidate=${candidate%.cpp}.cpp
  [[ -f "$candidate" ]] && grep -q "\"file\": \"[^\"]*/$candidate\"" build/compile_commands.json && \
    sources+=("$candidate")
done
mapfile -t sources < <(printf '%s\n' "${sources[@]+"${sources[@]}"}" | sort -u | sed '/^$/d')
if [[ ${#sources[@]} -eq 0 ]]; then
  echo "tidy: no changed sources since $base"
  exit 0
fi
# Only the changed files are checked: a header is reported when it changed itself, not because a
# changed source includes it.
headers=$(printf '%s\n' "${changed[@]}" | grep '\.h$' | sed 's/[].[*^$()+?{}|\\]/\\&/g' | paste -sd'|' || true)
header_filter=${headers:+".*/($headers)\$"}
echo "tidy: ${#sources[@]} source files changed since $base"
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 8 clang-tidy -p build --quiet \
  --header-filter="${header_filter:-^\$}" \
  --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-error 2>/dev/null
