#include "protocol/Log.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace {

std::mutex logMutex;

const char* TagOf(eOutputLevel level) {
    constexpr std::array tags{"   ", "ERR", "WRN", "DBG", "INF"};
    return level >= OUTPUT_ERROR && level <= OUTPUT_INFO ? tags[level] : tags[OUTPUT_NONE];
}

/// A failed call is often logged first and explained by LogWinError afterwards.
class KeepErrno {
public:
    ~KeepErrno() { errno = m_saved; }

private:
    int m_saved = errno;
};

} // namespace

std::atomic<int> Log::level = OUTPUT_ERROR;
std::string Log::preString = " ";
std::unique_ptr<std::ofstream> Log::outStream;

Log::Line::Line(eOutputLevel lineLevel) : m_level(lineLevel) {
    if (lineLevel > level) {
        return;
    }
    const KeepErrno keep;
    m_text = std::make_unique<std::ostringstream>();
    m_text->imbue(std::locale::classic());
}

Log::Line::~Line() {
    if (!m_text) {
        return;
    }
    const KeepErrno keep;
    const std::lock_guard lock(logMutex);
    std::ostream& console = m_level == OUTPUT_ERROR ? std::cerr : std::cout;
    std::ostream& out = outStream ? *outStream : console;
    out << "[" + preString + ", " + TagOf(m_level) + "] " + m_text->str() << std::flush;
}

void Log::setLevel(eOutputLevel outputLevel) {
    level = outputLevel;
}

void Log::setPreStr(std::string prefix) {
    const std::lock_guard lock(logMutex);
    preString = std::move(prefix);
}

void Log::setLogFile(std::string fileName) {
    auto file = std::make_unique<std::ofstream>(fileName, std::ios::trunc);
    if (!file->is_open()) {
        log(OUTPUT_ERROR) << "setting up log to file " << fileName << " failed\n";
        return;
    }
    const std::lock_guard lock(logMutex);
    outStream = std::move(file);
}

void Log::Flush() {
    const std::lock_guard lock(logMutex);
    if (outStream) {
        outStream->flush();
    }
}

void Log::Reset() {
    const std::lock_guard lock(logMutex);
    level = OUTPUT_ERROR;
    preString = " ";
    outStream.reset();
}

void LogWinError() {
    const int code = errno;
    if (code == EAGAIN || code == ETIMEDOUT) {
        return;
    }
    if (code == 0) {
        Log::log(OUTPUT_ERROR) << "error unknown\n";
        return;
    }
    Log::log(OUTPUT_ERROR) << "error = " << std::generic_category().message(code) << ", (" << code << ")\n";
}
