#include "engine/base/HeapReserve.h"
#include "engine/objects/Component.h"

#include <benchmark/benchmark.h>

namespace {

/// Makes, attaches, finds by id and destroys that many components.
void EngineObjects(benchmark::State& state) {
    ReserveHeapForCalculations(); // as the server does
    std::vector<int> ids(state.range(0));
    for (auto _ : state) {
        Component root;
        for (int& id : ids)
            id = root.CreateChild<Component>()->GetSimObjectID();
        for (const int id : ids)
            benchmark::DoNotOptimize(root.GetChildWithId(id, true));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EngineObjects)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

/// Reads one of that many parameters.
void ReadParameter(benchmark::State& state) {
    Component component;
    for (int name = lastParamName; name > lastParamName - state.range(0); --name)
        component.SetParameterValue(static_cast<eParamName>(name), NUM_THOUSAND_20, PU_M, PM_MILLI);
    for (auto _ : state)
        benchmark::DoNotOptimize(component.GetParameterValueOr(lastParamName, 0.0));
}
BENCHMARK(ReadParameter)->Arg(1)->Arg(150);

} // namespace
