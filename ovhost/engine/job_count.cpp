#include "ovhost/engine/job_count.h"

#include <algorithm>
#include <thread>

namespace ovhost {

int defaultJobCount() {
    // hardware_concurrency() is 0 when the count cannot be told.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(std::min(cores, 1024u)), 1, kMaxJobs);
}

}  // namespace ovhost
