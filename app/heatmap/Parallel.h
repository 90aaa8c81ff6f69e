#pragma once

#include <functional>

/// Asked between pieces of long work, on the thread that started it. True gives the work up.
using CancelCheck = std::function<bool()>;

/// Calls `work` with 0 to count - 1, spread over the processors. False when it was cancelled part way.
bool ParallelFor(int count, const std::function<void(int)>& work, const CancelCheck& cancelled = {});
