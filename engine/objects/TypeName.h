#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

/// Text that lives as long as the program: only a literal, or another constant of static storage, converts to it,
/// because the conversion runs while compiling. Its length is counted then too.
class StaticText {
public:
    consteval StaticText(const char* text) : m_text(text), m_size(std::char_traits<char>::length(text)) {}

    std::string_view View() const { return {m_text, m_size}; }

private:
    const char* m_text;
    std::size_t m_size;
};

/// The type of an object, as its element's tag and what files save. Every object of a scene has one, and nearly all
/// are a class's own literal: those are held where they are, without a copy; only a type read from a file or made at
/// run time is copied. Readers see the same text either way.
class TypeName {
public:
    TypeName() = default;
    TypeName(StaticText text) : m_text(text.View()) {}
    TypeName(const TypeName& other) { *this = other; }
    TypeName& operator=(const TypeName& other) {
        if (this != &other) {
            if (other.m_owned)
                Assign(other.m_text);
            else {
                m_owned.reset();
                m_text = other.m_text;
            }
        }
        return *this;
    }
    TypeName& operator=(StaticText text) {
        m_owned.reset();
        m_text = text.View();
        return *this;
    }
    /// Copies text of any lifetime.
    void Assign(std::string_view text) {
        auto copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
        std::memcpy(copy.get(), text.data(), text.size());
        copy[text.size()] = '\0';
        m_owned = std::move(copy);
        m_text = {m_owned.get(), text.size()};
    }

    std::string_view View() const { return m_text; }
    operator std::string_view() const { return m_text; }
    /// Ends with a null character, for the interfaces that ask for one.
    const char* c_str() const { return m_text.data(); }
    std::string String() const { return std::string(m_text); }

    friend bool operator==(const TypeName& a, const TypeName& b) { return a.m_text == b.m_text; }
    friend bool operator==(const TypeName& a, std::string_view b) { return a.m_text == b; }
    friend std::ostream& operator<<(std::ostream& out, const TypeName& type) { return out << type.m_text; }

private:
    std::string_view m_text = "SimObject";
    std::unique_ptr<char[]> m_owned;
};
