#include "tests/support/TestEnvironment.h"
#ifdef QT_GUI_LIB
#include "tests/support/TestApplication.h"
#endif

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const PrivateHome home;
#ifdef QT_GUI_LIB
    const TestApplication application(argc, argv);
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
