#pragma once

#include <string_view>

/// How a build tool of ours was called. The tools take file names only, so anything that looks like an option (also
/// "--help") is refused with the usage, rather than taken for the name of a file to write.
enum class ToolCall { Files, Help, Misuse };

inline ToolCall ReadToolCall(int argc, const char* const* argv, int fileCount) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h")
            return ToolCall::Help;
        if (argument.empty() || argument.front() == '-')
            return ToolCall::Misuse;
    }
    return argc == fileCount + 1 ? ToolCall::Files : ToolCall::Misuse;
}
