#include "protocol/Log.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>

namespace {

class LogTest : public testing::Test {
protected:
    void TearDown() override { Log::Reset(); }

    std::string FileText() const { return (std::ostringstream() << std::ifstream(m_file).rdbuf()).str(); }

    ScratchFolder m_folder;
    std::string m_file = m_folder.File("log.txt");
};

TEST_F(LogTest, ErrorsAndOtherLinesGoToTheirOwnStreams) {
    Log::setLevel(OUTPUT_DEBUG);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::setLogFile("/no/such/folder");
    Log::log(OUTPUT_DEBUG) << "shown\n";
    Log::log(OUTPUT_INFO) << "hidden\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ , DBG] shown\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[ , ERR] setting up log to file /no/such/folder failed\n");
}

/// Counts how often it is written out.
struct Counted {
    int* writes;
};
std::ostream& operator<<(std::ostream& out, const Counted& counted) {
    ++*counted.writes;
    return out << "counted";
}

TEST_F(LogTest, OnlyTheLinesShownAreFormatted) {
    Log::setLevel(OUTPUT_DEBUG);
    testing::internal::CaptureStdout();
    int writes = 0;
    Log::log(OUTPUT_INFO) << "hidden " << Counted{&writes} << "\n";
    EXPECT_EQ(writes, 0);
    Log::log(OUTPUT_DEBUG) << "shown " << Counted{&writes} << "\n";
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ , DBG] shown counted\n");
}

TEST_F(LogTest, AFileTakesEveryLineAndTimeOutsAreSilent) {
    const DecimalCommaLocale german;
    Log::setPreStr("SERVER");
    Log::setLevel(OUTPUT_INFO);
    Log::setLogFile(m_file);
    errno = EAGAIN;
    LogWinError();
    errno = ECONNRESET;
    Log::log(OUTPUT_WARNING) << 1234.5 << "\n";
    LogWinError();
    EXPECT_TRUE(FileText().starts_with("[SERVER, WRN] 1234.5\n[SERVER, ERR] error = ")) << FileText();
    EXPECT_TRUE(FileText().ends_with(", (104)\n")) << FileText();
}

TEST_F(LogTest, ThreadsDoNotInterleaveWithinALine) {
    Log::setLogFile(m_file);
    const auto write = [] {
        for (int i = 0; i < 200; ++i) {
            Log::log(OUTPUT_ERROR) << "a" << 1 << "b\n";
        }
    };
    {
        const std::jthread other(write);
        write();
    }
    std::string expected;
    for (int i = 0; i < 400; ++i) {
        expected += "[ , ERR] a1b\n";
    }
    EXPECT_EQ(FileText(), expected);
}

} // namespace
