#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

/// A name that many objects hold, as a pointer to the one kept copy of its text. A run hands its source's name to
/// every beam it makes, by the ten thousand: copying a pointer costs nothing, where a string copies its text each time
/// and allocates for a long one. Each distinct text is kept for the rest of the process, so a holder's name never
/// changes or goes away with whatever gave it: a beam whose source has since been renamed or deleted keeps the name
/// that it was given. The kept texts grow only with the names that were ever given.
class SharedName {
public:
    /// Empty.
    SharedName() = default;
    /// Looks the text up among those kept, and keeps it if it is new. Safe on any thread.
    explicit SharedName(std::string_view text);
    SharedName& operator=(std::string_view text) { return *this = SharedName(text); }

    const std::string& Text() const { return m_text ? *m_text : EmptyText(); }
    operator std::string_view() const { return Text(); }
    bool empty() const { return Text().empty(); }

    friend bool operator==(const SharedName& name, const SharedName& other) { return name.Text() == other.Text(); }
    friend bool operator==(const SharedName& name, std::string_view text) { return name.Text() == text; }
    friend std::ostream& operator<<(std::ostream& stream, const SharedName& name);

private:
    static const std::string& EmptyText();

    const std::string* m_text = nullptr; ///< Null for the empty name.
};
