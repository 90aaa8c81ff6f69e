#pragma once

#include "engine/base/ParvoBase.h"

#include <functional>
#include <string>

/// Runs the checks of a self-check program, and reports through the engine's logs to standard output.
class Tester : public virtual ParvoBase {
public:
    Tester();
    ~Tester() override;

    void SetOutputLoud(bool on);
    void SetLogStraightOut();
    Tester* SetPassLoud(bool on);
    Tester* SetFailLoud(bool on);
    Tester* SetExitOnFail(bool on);

    void Start(const std::string& name);
    void Pass(const std::string& comment = {});
    void Fail(const std::string& comment = {});
    [[noreturn]] void FailExit(const std::string& comment = {});

    void Log(const char* text);
    Logging& Log() { return statusLog_p(); }

    /// The check's result; false when it throws.
    bool Run(const std::function<bool(int, char**)>& check, int argc, char** argv);
    bool Run(const std::function<bool()>& check) { return check(); }

private:
    void Report(const char* verdict, const std::string& comment);
    void ReportCurrentException();

    std::string m_programName;
    std::string m_testName = "Default";
    bool m_passLoud = false;
    bool m_failLoud = true;
    bool m_exitOnFail = false;
    int m_testCount = 0; ///< Of the checks started.
};
