#include "tests/support/TestApplication.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

/// Fontconfig keeps its tables until the process ends, and Qt's offscreen platform never frees its screen.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libqoffscreen\nleak:QScreen::QScreen\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const PrivateHome home;
    const TestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
