#pragma once

#include "engine/base/Logging.h"

#include <string>

/// The root of the engine's classes. It holds no data and gives access to the three logs of the process.
///
/// The logs, like the engine's other process-wide state, are made on first use and never destroyed, so an object with
/// static lifetime may use them at any time.
class ParvoBase {
public:
    virtual ~ParvoBase() = default;

    /// The running trace of engine operations, kept in memory.
    static Logging& statusLog_p() {
        static Logging* const log = new Logging;
        return *log;
    }
    /// Warnings, kept in memory.
    static Logging& warningLog_p();
    /// Errors, written straight to standard output.
    static Logging& errorLog_p();

    /// The folder of the running program, with a trailing "/".
    static bool GetLocalAddress(std::string& folder);
    /// Empty, so that builds are reproducible.
    static std::string GetBuildTimeStamp() { return {}; }
};
