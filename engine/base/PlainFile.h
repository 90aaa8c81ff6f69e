#pragma once

#include <cstddef>
#include <string>

/// The most that the engine reads of one file: far more than any scene, pattern or image that it is given, and little
/// enough to hold in memory twice.
inline constexpr std::size_t maxReadFileBytes = std::size_t{256} << 20;

/// Reads a whole regular file. A pipe or a device is refused without waiting for it, as is a file larger than
/// `maxReadFileBytes`; `fault` then says why, and `bytes` is empty.
[[nodiscard]] bool ReadPlainFile(const std::string& path, std::string& bytes, std::string& fault);
