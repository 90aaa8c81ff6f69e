#include "tests/support/TestEnvironment.h"
#ifdef QT_GUI_LIB
#include "app/shell/base/HugePages.h"
#include "tests/support/TestApplication.h"
#endif

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const PrivateHome home;
#ifdef QT_GUI_LIB
    PreferHugePages(); // as Halvern does
    const TestApplication application(argc, argv);
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
