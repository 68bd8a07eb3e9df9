// What the window benchmarks share: the moments of a run they measure, and what the processes used.
#pragma once

#include "bench/process_stat.h"

namespace bench {

// The intro is measured from here to here, in seconds after the start.
inline constexpr double introFromSeconds = 2;
inline constexpr double introToSeconds = 10;
// The program's own timings bring it to the chooser by then: intro 16 s, title song 13.4 s, 3 s.
inline constexpr double chooserFromSeconds = 36;

}  // namespace bench
