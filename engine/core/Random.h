// The game's random draws, on the C runtime's generator (host::rand, 0 to
// 32767).
#pragma once

// The single-precision value just below 1/32767: a draw times it stays below
// 1, also for 32767.
inline constexpr float randomScale = 3.0518509447574615e-05f;

// An integer from lo up to (for hi > lo >= 0) hi - 1, truncated toward zero;
// a range spanning 0 therefore favours 0.
int randomInt(int lo, int hi);

// A float between min and max, computed in double; a draw of 32767 rounds to
// max when stored.
float randomFloat(float min, float max);
