#pragma once

#include "protocol/SystemRecords.h"

#include <optional>
#include <string>

/// The names of a message's element and of the system's within it, as ClientServerMessage writes and reads them.
inline constexpr char messageElementName[] = "libKestraneMessage";
inline constexpr char systemElementName[] = "System_";

/// What the text of a message that carries a system says: its type, code and string, and the system.
struct WrittenSystemMessage {
    int type = 0;
    int code = 0;
    std::string string;
    SystemPtr system;
};

/// Reads the text of a message that carries a system, laid out as our writers print one, straight into its records:
/// every element and attribute in the order and form in which ClientServerMessage writes them, each value plain.
/// Neither a document nor a list of the elements is made, and the text is passed once. Whatever departs from that
/// layout in any way (another order, a missing or extra attribute or element, other spacing within a tag, a value
/// that is not plain, an unreadable type or code) gives nullopt and the text as it came, for the general readers,
/// which read a text of the layout as this does.
[[nodiscard]] std::optional<WrittenSystemMessage> ReadWrittenSystemMessage(std::string& text);
