#include "engine/base/Tester.h"

#include <array>
#include <iostream>
#include <mutex>
#include <typeinfo>

namespace {

std::array<Logging*, 3> SharedLogs() {
    return {&ParvoBase::statusLog_p(), &ParvoBase::warningLog_p(), &ParvoBase::errorLog_p()};
}

void WriteOutAndClear(Logging& log) {
    log.ToStream();
    log.ClearLog();
}

} // namespace

Tester::Tester() {
    // A log never forgets a stream, so a second runner would have everything printed twice.
    static std::once_flag attached;
    std::call_once(attached, [] {
        for (Logging* log : SharedLogs())
            log->AddOutputStream(&std::cout);
    });
    SetOutputLoud(true);
    errorLog_p().LogStraightToStream(nullptr);
}

Tester::~Tester() {
    for (Logging* log : SharedLogs())
        log->ClearLog();
    errorLog_p().LogStraightToStream(&std::cout);
}

void Tester::SetOutputLoud(bool on) {
    for (Logging* log : SharedLogs())
        log->SetOutput(on);
}

void Tester::SetLogStraightOut() {
    for (Logging* log : SharedLogs())
        log->LogStraightToStream(&std::cout);
}

Tester* Tester::SetPassLoud(bool on) {
    m_passLoud = on;
    return this;
}

Tester* Tester::SetFailLoud(bool on) {
    m_failLoud = on;
    return this;
}

Tester* Tester::SetExitOnFail(bool on) {
    m_exitOnFail = on;
    return this;
}

void Tester::Start(const std::string& name) {
    m_testName = name;
    ++m_testCount;
    Log() << "Test Start: " << name << "\n";
}

void Tester::Report(const char* verdict, const std::string& comment) {
    Log() << verdict << m_testName << (comment.empty() ? "" : " comment: ") << comment << "\n";
    Log().ToStream();
}

void Tester::Pass(const std::string& comment) {
    Log().ClearLog();
    if (m_passLoud)
        Report("Test Pass: ", comment);
    Log().ClearLog();
}

void Tester::Fail(const std::string& comment) {
    if (m_failLoud) {
        WriteOutAndClear(errorLog_p());
        Report("Test FAIL: ", comment);
    }
    Log().ClearLog();
    errorLog_p().ClearLog();
    if (m_exitOnFail)
        FailExit(comment);
}

void Tester::FailExit(const std::string& comment) {
    Log() << "Test FailExit" << (comment.empty() ? "" : ": ") << comment << "\n";
    Log().ToStream();
    std::exit(-1);
}

void Tester::Log(const char* text) {
    Log() << text;
    Log().ToStream();
}

bool Tester::Run(const std::function<bool(int, char**)>& check, int argc, char** argv) {
    m_programName = argc > 0 ? argv[0] : "";
    Log() << "testing binary file: " << m_programName << " start\n";
    WriteOutAndClear(Log());

    bool passed = false;
    try {
        passed = check(argc, argv);
    } catch (...) {
        ReportCurrentException();
        return false;
    }

    Log().ClearLog();
    if (m_testCount == 0)
        Log() << "testCount=0\n";
    Log() << "testing binary file: " << m_programName << " finish\n";
    WriteOutAndClear(Log());
    return passed;
}

void Tester::ReportCurrentException() {
    const auto fail = [this](const char* text) {
        Log(text);
        Fail(text);
    };
    const char* const unrecognized = "exception: unrecognized\n";
    try {
        throw;
    } catch (const std::bad_alloc&) {
        fail("exception: bad_alloc\n");
    } catch (const std::bad_exception&) {
        fail("exception: bad_exception\n");
    } catch (const std::bad_cast&) {
        fail("exception: bad_cast\n");
    } catch (const std::bad_typeid&) {
        fail("exception: bad_typeid\n");
    } catch (const std::ios_base::failure&) {
        fail("exception: ios_base::failure\n");
    } catch (const std::exception& exception) {
        Log(("exception: " + std::string(exception.what()) + "\n").c_str());
        Fail(unrecognized);
    } catch (int code) {
        Log(("exception: int = " + std::to_string(code) + "\n").c_str());
    } catch (...) {
        fail(unrecognized);
    }
    if (std::uncaught_exceptions() > 0) {
        Log("uncaught_exception\n");
        FailExit("uncaught_exception\n");
    }
}
