#include "engine/geometry/Layout.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<long> allocations = 0;

class Placed : public SimObject {
public:
    Placed() { hasLayout = true; }
};

/// A turned and shifted object under a shifted one.
struct Scene {
    Scene() {
        root.Initialize();
        root.GetLayout()->setToCentre(Coordinates(0.0, 0.0, 2.0));
        object = root.CreateChild<Placed>();
        object->GetLayout()->setToCentre(Coordinates(1.0, 0.0, 0.0));
        object->GetLayout()->ReceiveAction("rotate", {}, -1);
        object->GetLayout()->rotation->SetStartAngle(30.0);
    }

    Placed root;
    Placed* object;
};

/// Fails when the step allocates after its first run, which may fill the cache of the inverse.
template <class Step>
void Measure(benchmark::State& state, Step step) {
    step();
    long inSteps = 0;
    for (auto _ : state) {
        const long before = allocations.load(std::memory_order_relaxed);
        benchmark::DoNotOptimize(step());
        inSteps += allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocations"] = static_cast<double>(inSteps);
    if (inSteps > 0)
        state.SkipWithError("a transform allocated");
}

template <class Vector>
void TransformForward(benchmark::State& state) {
    Scene scene;
    const Transformation& worldFromObject = *scene.object->GetGlobalTransformation();
    Vector vector(1.0, 2.0, 3.0);
    Measure(state, [&] { return worldFromObject.Transform(vector); });
}

void TransformInverse(benchmark::State& state) {
    Scene scene;
    Transformation& worldFromObject = *scene.object->GetGlobalTransformation();
    const Coordinates inWorld(1.0, 2.0, 3.0);
    Coordinates inObject;
    Measure(state, [&] { return worldFromObject.TransformInv(inWorld, inObject); });
}

void TransformLightPoint(benchmark::State& state) {
    Scene scene;
    const Transformation& worldFromObject = *scene.object->GetGlobalTransformation();
    Measure(state, [&] { return worldFromObject.TransformPoint({1.0, 2.0, 3.0}).x; });
}

void TransformRebuildChain(benchmark::State& state) {
    Scene scene;
    Measure(state, [&] { return scene.object->GetGlobalTransformation(); });
}

BENCHMARK_TEMPLATE(TransformForward, Coordinates);
BENCHMARK_TEMPLATE(TransformForward, Direction);
BENCHMARK(TransformInverse);
BENCHMARK(TransformLightPoint);
BENCHMARK(TransformRebuildChain);

} // namespace

[[gnu::noinline]] void* operator new(std::size_t bytes) {
    ++allocations;
    if (void* memory = std::malloc(bytes))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
