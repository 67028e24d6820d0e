#pragma once
// A binary that links CountingAllocator.cpp (the benchmarks, and the tests that steady work
// allocates nothing) counts every operator new of the process (the standard library's containers
// and strings included; malloc called directly is not). Counting is all it does.

#include <cstdint>

namespace bench {

/// Heap allocations through operator new since the process started.
uint64_t Allocations();

}  // namespace bench
