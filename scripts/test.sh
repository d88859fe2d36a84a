#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test twice: a normal build and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, in which any sanitizer report fails the run;
# then builds the fuzz targets with clang and runs each for 20 seconds on its seed corpus, where
# any finding fails the run.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cd "$racine"
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen

echo "== Construction normale"
bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== Construction avec les sanitizers"
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DKALVEN_SANITIZE=ON -DKALVEN_BENCH=OFF
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$racine/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== Fuzzing (clang, AddressSanitizer et UndefinedBehaviorSanitizer)"
# Only the fuzz targets and the libraries they use are built.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKALVEN_FUZZ=ON -DKALVEN_BENCH=OFF \
    >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target kalven_fuzz
bash tests/fuzz/lancer.sh build-fuzz 20
