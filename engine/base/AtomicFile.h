#pragma once

#include <span>
#include <string>
#include <string_view>

/// Whether a replaced file must have reached the disk before the call returns. Files that can be made again, such as
/// exported results, need not wait for it.
enum class FileSync { Durable, Cached };

/// Writes the bytes to a temporary file beside the target and moves that into place, so that the target is either
/// untouched or complete. A file that is replaced keeps its permissions. After a failure errno says why.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view bytes, FileSync sync = FileSync::Durable);
/// The same with the bytes of the pieces one after the other, which need not be joined first.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::span<const std::string_view> pieces,
                               FileSync sync = FileSync::Durable);
