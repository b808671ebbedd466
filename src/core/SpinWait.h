#pragma once

namespace pager {

// Measures how many turns of the short busy wait fit in about 25 ms, divided
// by 1000: SpinCount + 1 turns then last about 25 microseconds. The
// parallel-port bus timing is built on it.
int calibrateSpin();

// Busy-waits `turns` turns of the same loop that calibrateSpin measured.
void spinWait(int turns);

} // namespace pager
