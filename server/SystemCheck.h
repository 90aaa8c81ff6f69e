#pragma once

#include "protocol/SystemRecords.h"

#include <cstddef>
#include <optional>
#include <string>

/// Names the first value that keeps the system from being calculated, and says what it must be.
[[nodiscard]] std::optional<std::string> FindUncalculableValue(const e_System_& system);

/// Says so when the system has more radios or sample points than any building needs, or when the scene of its walls,
/// radios and sample points would not fit in the memory that the scene may take, which is half the machine's at
/// first: a building too large is refused, where building its scene would swap or be killed.
[[nodiscard]] std::optional<std::string> FindOversizedScene(const e_System_& system);

/// The straight pieces of the wall: one for two corners or fewer, and one more for each further corner.
std::size_t WallSegments(const e_Barrier_& wall);
/// Those of all the system's walls.
std::size_t WallSegments(const e_System_& system);

/// Returns the limit that held before.
std::size_t SetSceneMemoryLimit(std::size_t bytes);
