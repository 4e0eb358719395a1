// Stand-ins for the services of the original C runtime that the program's
// results depend on.
#pragma once

#include <functional>

namespace host {

// The original runtime's generator: results 0 to 32767, the same sequence for
// the same seed on every platform. The state is 1 until srand is called.
void srand(unsigned int seed);
int rand();
// Tests pin the draws of a call by standing a source of results in for the
// generator: while one is installed rand returns what it gives and the
// generator's state stays as it was. An empty function removes it.
void setRandSource(std::function<int()> source);

// Masks every floating-point trap, so that a division by zero or an overflow
// gives infinity or NaN and never a signal.
void maskFloatingPointTraps();

} // namespace host
