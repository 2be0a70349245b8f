// Counts heap allocations in a benchmark executable, so a benchmark can report allocations per iteration.
#pragma once

#include <cstddef>

namespace benchsupport {

// Allocations made by any thread since the process started.
std::size_t allocationCount();

}  // namespace benchsupport
