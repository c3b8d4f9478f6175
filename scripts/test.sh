#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
# TARVIX_COMPILER_LAUNCHER (e.g. ccache) is put before every compiler call when set.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  cmake_args+=(-DTARVIX_SANITIZE=ON)
fi
if [ -n "${TARVIX_COMPILER_LAUNCHER:-}" ]; then
  cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$TARVIX_COMPILER_LAUNCHER" -DCMAKE_C_COMPILER_LAUNCHER="$TARVIX_COMPILER_LAUNCHER")
fi

bash scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
