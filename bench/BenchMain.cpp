// The benchmark program's entry point. Delete this file when the build links benchmark_main.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
