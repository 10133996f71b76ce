// How many frames of a clip ovhost renders at once (`--jobs N`): one worker thread per job,
// each with its own effect instance.
#pragma once

namespace ovhost {

// Each worker holds an effect instance, a thread stack and up to two frames in flight in a
// 32-bit address space, so the count stays well below what the address space can hold.
inline constexpr int kMaxJobs = 64;

// The number of cores, at least 1 and at most kMaxJobs.
int defaultJobCount();

}  // namespace ovhost
