#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default 60).
# Inputs that once crashed are kept in fuzz/regressions/<target>/ and are replayed first.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

bash scripts/install-deps.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 -DSKYNOISE_FUZZ=ON \
  -DSKYNOISE_GUI=OFF -DSKYNOISE_TESTS=OFF -DSKYNOISE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"

for target in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  regressions="fuzz/regressions/$name"
  if [ -d "$regressions" ]; then
    "$target" -runs=0 "$regressions"
  fi
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
done
