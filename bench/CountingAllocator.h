#pragma once
// A benchmark binary that links CountingAllocator.cpp counts every operator new of the process
// (the standard library's containers and strings included; malloc called directly is not).

#include <cstdint>

namespace bench {

/// Heap allocations through operator new since the process started.
uint64_t Allocations();

}  // namespace bench
