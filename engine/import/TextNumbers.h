#pragma once

#include <charconv>
#include <cmath>
#include <string_view>

/// Numbers in the readers' text formats: C-locale, with an optional leading "+", and no value for an overflow, a
/// text that is not all number, or a real that is not finite.
inline bool ParseReal(std::string_view text, double& value) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

inline bool ParseInt(std::string_view text, long long& value) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    long long parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}
