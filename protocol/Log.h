#pragma once

#include <atomic>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

/// The level of a line, and the highest level that a program writes.
enum eOutputLevel : int {
    OUTPUT_NONE = 0,
    OUTPUT_ERROR = 1,
    OUTPUT_WARNING = 2,
    OUTPUT_DEBUG = 3,
    OUTPUT_INFO = 4,
};

/// The diagnostic log of the server and the client: `Log::log(OUTPUT_ERROR) << "text\n";`. Safe on any thread.
class Log {
public:
    /// Collects one entry and writes it in one piece at the end of the statement, so that threads don't interleave.
    class Line {
    public:
        explicit Line(eOutputLevel level);
        ~Line();

        /// An entry that is filtered out formats nothing: the server's scene writes one for every wall.
        template <typename T>
        Line& operator<<(const T& value) {
            if (m_text)
                *m_text << value;
            return *this;
        }

    private:
        eOutputLevel m_level;
        std::unique_ptr<std::ostringstream> m_text; ///< Null when the entry is filtered out.
    };

    Log() = delete;

    /// Starts an entry with the head "[prefix, TAG] ". The caller ends it with "\n". Without a log file, errors go to
    /// the standard error and the rest to the standard output.
    static Line log(eOutputLevel lineLevel) { return Line(lineLevel); }

    static void setLevel(eOutputLevel outputLevel);
    static void setPreStr(std::string prefix);
    /// Sends all later entries to this file, emptied first. If it can't be opened, output goes on where it went.
    static void setLogFile(std::string fileName);
    static void Flush();
    /// Back to the state at program start: errors only, a blank prefix and no file.
    static void Reset();

private:
    static std::atomic<int> level;
    static std::string preString;
    static std::unique_ptr<std::ofstream> outStream;
};

/// Writes the calling thread's `errno` and its text as error lines. A time-out is routine and writes nothing.
void LogWinError();
