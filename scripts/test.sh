#!/usr/bin/env bash
# Builds every preset and runs every test of every target; exits non-zero if any failed.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc)}"
# The sanitizer builds and the short fuzzing runs (a few seconds per fuzzer) come after the
# plain targets; OVFX_PRESETS chooses a subset ("make sanitize" runs the two sanitizer builds).
# The designer's browser tests check the page against ovhost of the linux32 build. "packages" is
# `make package` and the test that installs its packages into a scratch root.
presets=(${OVFX_PRESETS:-native linux32 win32 designer packages native-asan linux32-asan fuzz})
failed=()

build() {
  # The designer's page is assembled after its WebAssembly build, as `make designer` does it.
  if [ "$1" = designer ]; then
    JOBS="$jobs" bash scripts/designer.sh
  elif [ "$1" = packages ]; then
    JOBS="$jobs" bash scripts/package.sh
  else
    cmake --preset "$1" -DOVFX_BUILD_TESTS=ON >/dev/null && cmake --build --preset "$1" -j "$jobs"
  fi
}

for preset in "${presets[@]}"; do
  echo "=== build: $preset"
  if ! build "$preset"; then
    failed+=("$preset (build)")
  fi
done

summary=()
for preset in "${presets[@]}"; do
  echo "=== test: $preset"
  if [ "$preset" = win32 ]; then
    # Parallel tests would race to create a missing wine prefix; make it once, up front.
    scripts/wine-run.sh wineboot --init >/dev/null 2>&1 || true
  fi
  log=$(mktemp)
  if [ "$preset" = packages ]; then
    /usr/bin/python3 -m pytest -v -p no:cacheprovider tests/packages 2>&1 | tee "$log"
  else
    ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  fi
  status=${PIPESTATUS[0]}
  summary+=("$preset: $(grep -E 'tests passed|No tests were found|[0-9]+ (passed|failed)' "$log" | tail -n 1)")
  rm -f "$log"
  [ "$status" -eq 0 ] || failed+=("$preset (tests)")
done

echo
echo "=== summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all targets passed"
