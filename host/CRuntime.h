// Stand-ins for the services of the original C runtime that the program's
// results depend on.
#pragma once

namespace host {

// The original runtime's generator: results 0 to 32767, the same sequence for
// the same seed on every platform. The state is 1 until srand is called.
void srand(unsigned int seed);
int rand();

// Masks every floating-point trap, so that a division by zero or an overflow
// gives infinity or NaN and never a signal.
void maskFloatingPointTraps();

} // namespace host
