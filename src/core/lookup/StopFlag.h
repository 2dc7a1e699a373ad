#pragma once

#include <atomic>

namespace lexivane {

// Set from another thread to make a scan give up; a scan that gave up returns
// what it had, which is then no answer.
using StopFlag = std::atomic<bool>;

} // namespace lexivane
