#pragma once

#include <QString>

/// One edit of the list of custom barrier types. Types are named, not numbered, because the list may be reloaded from
/// its file while the edits are being made.
struct CustomTypeChange {
    enum class Kind { Add, Delete, Rename };

    Kind kind;
    QString name;
    QString newName{};

    bool operator==(const CustomTypeChange&) const = default;
};
