#!/usr/bin/env bash
# Builds the libFuzzer targets of the content readers (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a fixed
# time, seeded from the content set and from tests/fuzz/seeds/<format>/.
#
#   scripts/fuzz.sh [--time SECONDS] [--jobs N] [format...]
#
# Without formats every target runs (20 s each by default). New inputs that
# reach new code are kept in build-fuzz/corpus/<format>/ for the next run; a
# crash, hang or memory blow-up stops the script with the input saved under
# build-fuzz/artifacts/<format>/. Replay one with
#   build-fuzz/fuzz/fuzz_<format> <file>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds=20
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"
formats=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) formats+=("$1"); shift ;;
  esac
done
all=(chart events character stage week save animate sparrow packer ogg png credits dialogue portrait)
[[ ${#formats[@]} -gt 0 ]] || formats=("${all[@]}")

"$root/scripts/install-deps.sh"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/fuzz/ubsan.supp"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJIVVIN_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
targets=()
for f in "${formats[@]}"; do targets+=("fuzz_$f"); done
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}" manifests

# Seeds: the content files of each format (small enough to mutate quickly).
seeds_of() {
  local a="$root/assets"
  case "$1" in
    chart) for d in "$a"/data/*/; do s=$(basename "$d"); ls "$d" | grep -E "^$s(-[a-z]+)?\.json$" | sed "s|^|$d|"; done ;;
    events) ls "$a"/data/*/events.json ;;
    character) ls "$a"/characters/*.json ;;
    stage) ls "$a"/stages/*.json ;;
    week) ls "$a"/weeks/*.json ;;
    sparrow) find "$a" -name '*.xml' -size -64k ;;
    packer) find "$a/images" -name '*.txt' -size -64k ;;
    ogg) find "$a" -name '*.ogg' -size -64k ;;
    png) find "$a" -name '*.png' -size -64k ;;
    dialogue) ls "$a"/data/*/dialogue.json ;;
    portrait) ls "$a"/images/dialogue/*.json ;;
    save|animate|credits) ;;
  esac
}

failed=()
for f in "${formats[@]}"; do
  seeds="$build/seeds/$f"
  corpus="$build/corpus/$f"
  artifacts="$build/artifacts/$f"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$artifacts"
  [[ -d "$root/tests/fuzz/seeds/$f" ]] && cp "$root/tests/fuzz/seeds/$f"/* "$seeds"/
  n=0
  while IFS= read -r file; do
    [[ -n "$file" ]] || continue
    n=$((n + 1))
    cp "$file" "$seeds/content-$n-$(basename "$file")"
  done < <(seeds_of "$f")
  if [[ "$f" == animate ]]; then
    while IFS= read -r anim; do
      dir=$(dirname "$anim")
      n=$((n + 1))
      { cat "$anim"; printf '\n--- spritemap.json ---\n'; cat "$dir/spritemap.json"; } > "$seeds/content-$n.json"
    done < <(find "$root/assets" -name Animation.json)
  fi
  echo "== fuzz_$f: ${seconds}s, $(ls "$seeds" | wc -l) seeds"
  if ! (cd "$root" && "$build/fuzz/fuzz_$f" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
          -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds" \
          >"$build/fuzz_$f.log" 2>&1); then
    tail -40 "$build/fuzz_$f.log"
    echo "fuzz_$f failed; inputs in $artifacts"
    failed+=("$f")
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz_$f.log" | tr '\n' ' '
    echo
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
