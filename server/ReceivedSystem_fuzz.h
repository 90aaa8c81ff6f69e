#pragma once

#include "protocol/ClientServerMessage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The system that the input carries when the server reads it as the text of a message; null when it is refused or
/// carries none.
inline SystemPtr ReceivedSystem(const std::uint8_t* data, std::size_t size) {
    ClientServerMessage message;
    if (!message.FromString(std::string_view(reinterpret_cast<const char*>(data), size)))
        return nullptr;
    return message.TakeSystem();
}
