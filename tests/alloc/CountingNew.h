#pragma once
// This test binary replaces operator new with one that counts (CountingNew.cpp): the tests
// here check that steady work allocates nothing. Counting is all it does: nothing is timed.

#include <cstdint>

namespace alloctest {

/// Heap allocations through operator new since the process started.
uint64_t Allocations();

}  // namespace alloctest
