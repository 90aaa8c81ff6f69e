#pragma once

#include "protocol/SystemRecords.h"

#include <optional>
#include <string>

/// Names the first value that keeps the system from being calculated, and says what it must be.
[[nodiscard]] std::optional<std::string> FindUncalculableValue(const e_System_& system);
