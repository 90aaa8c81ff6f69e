#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const PrivateHome home;
    return RUN_ALL_TESTS();
}
