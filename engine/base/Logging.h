#pragma once

#include <atomic>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// An in-memory text log whose lines are indented by the nesting of the calls that write them. Any thread may use it.
/// A disabled log ignores everything but Enable, formats nothing, and answers queries with false.
class Logging {
public:
    /// Older text is dropped.
    static constexpr std::size_t maxKeptBytes = 1 << 20;

    void Enable() { m_enabled = true; }
    void Disable() { m_enabled = false; }
    bool IsEnabled() const { return m_enabled.load(std::memory_order_relaxed); }

    /// With output off nothing is added to the text, but what it holds is still written through.
    void SetOutput(bool on);
    bool GetOutput() const;

    void SetIndentCharStart(char character);
    void SetIndentCharStep(char character);
    void SetIndentCharFollow(char character);
    bool IndentIncrease(int levels) { return IsEnabled() && ChangeIndent(levels); }
    /// False when that would go below level 0, where it stops.
    bool IndentDecrease(int levels) { return IsEnabled() && ChangeIndent(-levels); }
    /// Opens the line with its indentation, unless it is open already.
    void Indent();

    /// Hands the text to the stream after every append; null switches that off.
    void LogStraightToStream(std::ostream* stream);
    void AddOutputStream(std::ostream* stream);
    /// Writes the text to the stream, or with null to every added one. The log keeps its text.
    void ToStream(std::ostream* stream = nullptr);
    void ClearLog();
    std::string GetText() const;

    void FlushAfterEachLog(bool on);
    void Flush() {}

    /// Takes texts, numbers, enumerators (as their numbers), bools (as 0 or 1) and pointers.
    template <class T>
    Logging& operator<<(const T& value) {
        if (!IsEnabled())
            return *this;
        if constexpr (std::is_convertible_v<const T&, const char*>)
            AppendText(static_cast<const char*>(value));
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            Append(value);
        else if constexpr (std::is_same_v<T, char>)
            Append(std::string_view(&value, 1));
        else if constexpr (std::is_pointer_v<T>)
            AppendPointer(value);
        else if constexpr (std::is_floating_point_v<T>)
            AppendReal(value);
        else if constexpr (std::is_unsigned_v<T>)
            Append(std::to_string(static_cast<unsigned long long>(value)));
        else
            Append(std::to_string(static_cast<long long>(value)));
        return *this;
    }

    template <class T>
    Logging& print(const T& value) {
        return *this << value;
    }

    /// Writes a line that describes errno, or the given code.
    void PrintError();
    void PrintError(int code);

    /// Places for a profiler to hook in; they write nothing.
    bool ResetTime() const { return IsEnabled(); }
    bool PrintTime(const char* /*label*/) const { return IsEnabled(); }

private:
    template <class T>
    void Configure(T& setting, T value);
    bool ChangeIndent(int levels);
    void Append(std::string_view text);
    void AppendText(const char* text);
    void AppendPointer(const void* pointer);
    void AppendReal(long double value);
    void OpenLine();
    std::string_view KeptText() const;
    void WriteTo(std::ostream& stream) const;

    std::atomic<bool> m_enabled = true;
    mutable std::mutex m_mutex;
    int m_indentLevel = 0;
    bool m_atLineStart = true;
    bool m_flushAfterEachLog = false;
    bool m_output = true;
    char m_indentCharStart = '|';
    char m_indentCharStep = '-';
    char m_indentCharFollow = ' ';
    std::ostream* m_straightStream = nullptr;
    std::string m_logText;
    std::vector<std::ostream*> m_outputStreams;
};

/// Indents a log until the end of the scope, on every way out of it.
class LogIndent {
public:
    explicit LogIndent(Logging& log, int levels = 2) : m_log(log), m_levels(log.IndentIncrease(levels) ? levels : 0) {}
    ~LogIndent() { m_log.IndentDecrease(m_levels); }
    LogIndent(const LogIndent&) = delete;
    LogIndent& operator=(const LogIndent&) = delete;

private:
    Logging& m_log;
    int m_levels;
};
