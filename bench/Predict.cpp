#include "protocol/LibClient.h"
#include "tests/support/RunningServer.h"
#include "tests/support/SampleSystems.h"

#include <benchmark/benchmark.h>

#include <future>

using Clock = std::chrono::steady_clock;

namespace {

/// A new server, as the planner starts one for each radio, with a client that waits for one outcome.
class Session {
public:
    Session() {
        // The first attempts to connect come too early.
        Log::setLevel(OUTPUT_NONE);
        client.AddReceiveMesageCallback([this](ClientServerMessage& message) {
            if (message.TestMsg(MSG_RESULTSYSTEM) || message.TestMsg(MSG_UPDATEFAILED))
                m_outcome.set_value(message.Code());
        });
        server.Await([this](int port) { return client.ConnectToServer(port); });
    }

    eMsg AwaitOutcome() {
        std::future<eMsg> outcome = m_outcome.get_future();
        return outcome.wait_for(std::chrono::minutes(2)) == std::future_status::ready ? outcome.get() : MSG_NONE;
    }

private:
    std::promise<eMsg> m_outcome;

public:
    RunningServer server{{"-o0"}};
    LibClient client;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// From sending the system to holding the result.
void Predict(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        SystemPtr system = OfficeFloor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                       static_cast<double>(state.range(2)));
        const Clock::time_point start = Clock::now();
        session.client.SendSystem(system.release());
        if (session.AwaitOutcome() != MSG_RESULTSYSTEM)
            state.SkipWithError("no result");
        state.SetIterationTime(SecondsSince(start));
        state.counters["serverMb"] = session.server.PeakMb();
    }
}

/// From asking a long run to stop, so many milliseconds after sending it, to hearing that it has.
void PredictStop(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        SystemPtr system = OfficeFloor(10, 6, static_cast<double>(state.range(0)) / 10);
        system->traceLimit = 40;
        session.client.SendSystem(system.release());
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(1)));
        const Clock::time_point start = Clock::now();
        session.client.StopProcessing();
        if (session.AwaitOutcome() != MSG_UPDATEFAILED)
            state.SkipWithError("the run ended before it was stopped");
        state.SetIterationTime(SecondsSince(start));
    }
}

// 32 x 20 rooms have 1,332 walls.
BENCHMARK(Predict)
    ->ArgNames({"columns", "rows", "gap"})
    ->Args({10, 6, 6})
    ->Args({10, 6, 3})
    ->Args({32, 20, 6})
    ->Args({32, 20, 3})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
// 250 x 200 rooms have 100,450 walls.
BENCHMARK(Predict)
    ->ArgNames({"columns", "rows", "gap"})
    ->Args({250, 200, 6})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PredictStop)
    ->ArgNames({"gapTenths", "afterMs"})
    ->ArgsProduct({{30, 5}, {20, 100, 400}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
