// The entry point of chargelot_bench: every bench/*.cpp registers its benchmarks and this runs them.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
