#!/usr/bin/env bash
# A whole batch run: COUNT JPEGs of 2 MP (1632 x 1224) resized to 50 % with Lanczos (a = 3),
# sharpened and saved as JPEG quality 85, on 2 cores, timed from outside by farm-bench (one run
# each: the CPU time of the whole process tree and its largest process's peak memory) against
#   - libvips's command line in a shell loop, two files at a time (xargs -P2), the resized image
#     handed to "vips sharpen" through a .v file;
#   - ImageMagick's mogrify (-resize 50% -filter Lanczos -unsharp 0x1 -quality 85), which
#     threads itself;
#   - "parallel --jobs 2 vipsthumbnail" (libvips's fastest form: shrink-on-load, no sharpening).
# Then the peak memory of "batch --jobs 2" over COUNT / 10 files and over COUNT files: it must
# not grow with the count. Not run by the test suite.
#
# Usage: bench/batch.sh [COUNT]   (default 1000; needs build/bin/pixtrel-cli, farm-bench, vips,
#        ImageMagick and GNU parallel)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-1000}
cli=$PWD/build/bin/pixtrel-cli
[[ -x "$cli" ]] || { echo "build pixtrel-cli first: ninja -C build pixtrel-cli" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/few"

# Ten different photos-like pictures (smooth shapes and fine noise), copied round to COUNT.
for i in $(seq 0 9); do
  convert -size 1632x1224 -seed "$i" plasma:fractal -attenuate 0.3 +noise Gaussian -quality 92 "$work/base$i.jpg"
done
for i in $(seq 1 "$count"); do cp "$work/base$((i % 10)).jpg" "$work/in/$(printf 'photo%05d.jpg' "$i")"; done
for i in $(seq 1 $((count / 10))); do ln -s "$work/in/$(printf 'photo%05d.jpg' "$i")" "$work/few/"; done

fresh() { rm -rf "$work/out" && mkdir -p "$work/out"; }
run() {  # NAME COMMAND...: one timed run into a fresh output folder
  local name=$1
  shift
  fresh
  echo "== $name"
  farm-bench -n 1 --warmup 0 --timeout 3600 -- "$@" | grep -E "^(A (cpu|wall) s|A peak MiB|A exit)"
  echo "   outputs: $(find "$work/out" -type f | wc -l)"
}

run "pixtrel-cli batch --jobs 2" "$cli" batch --jobs 2 --output-dir "$work/out" --quality 85 \
  resize width=816 height=612 method=lanczos-a-3 gamma=1 + sharpen -- "$work/in"
run "vips shell loop (xargs -P2)" sh -c "cd '$work' && ls in/*.jpg | xargs -P2 -I{} sh -c \
  'f=\$(basename {} .jpg); vips resize {} /tmp/batchbench-\$\$.v 0.5 --kernel lanczos3 &&
   vips sharpen /tmp/batchbench-\$\$.v out/\$f.jpg[Q=85]; rm -f /tmp/batchbench-\$\$.v'"
run "mogrify" sh -c "cd '$work' && mogrify -path out -filter Lanczos -resize 50% -unsharp 0x1 -quality 85 in/*.jpg"
run "parallel --jobs 2 vipsthumbnail" sh -c "cd '$work' && ls in/*.jpg | parallel --will-cite --jobs 2 \
  vipsthumbnail {} --size 816x612 -o '$work/out/%s.jpg[Q=85]'"
run "pixtrel-cli batch --jobs 1 (threaded operations)" "$cli" batch --jobs 1 --output-dir "$work/out" --quality 85 \
  resize width=816 height=612 method=lanczos-a-3 gamma=1 + sharpen -- "$work/in"
run "pixtrel-cli batch --jobs 2 over $((count / 10)) files (peak memory)" "$cli" batch --jobs 2 \
  --output-dir "$work/out" --quality 85 resize width=816 height=612 method=lanczos-a-3 gamma=1 + sharpen -- "$work/few"
