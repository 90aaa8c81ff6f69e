#include "engine/propagation/FirstSegments.h"

#include "engine/base/WorkerPool.h"
#include "engine/propagation/CsvLine.h"
#include "engine/propagation/TestPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

std::string StartFields(const Ray& first) {
    std::string text;
    CsvLine line(text);
    AppendStartFields(line, first);
    line.End("");
    return text;
}

/// Trees of rays from a few dozen first segments, some chains broken, caught by test points that share many of them:
/// more rays than the first size of a share's table holds, on one thread and on several.
TEST(FirstSegments, GiveEachCaughtRayTheStartOfItsChainOnAnyNumberOfThreads) {
    std::vector<std::unique_ptr<Ray>> rays;
    const auto add = [&rays](Ray* parent, int traceCount) {
        Ray* ray = rays.emplace_back(std::make_unique<Ray>()).get();
        const double turn = 0.37 * static_cast<double>(rays.size());
        ray->Set(CoordQUICK(rays.size() % 7, -0.5, 1), CoordQUICK(std::cos(turn), std::sin(turn), 0.25));
        ray->SetPower(0.001 * static_cast<double>(rays.size()));
        ray->SetStartPhase(0.01 * static_cast<double>(rays.size()));
        ray->setPrevRay(parent);
        ray->SetTraceCount(traceCount);
        return ray;
    };
    std::vector<Ray*> caught;
    for (int start = 0; start < 60; ++start) {
        std::vector<Ray*> level = {add(nullptr, 0)};
        caught.push_back(level.front());
        for (int depth = 1; depth <= 4; ++depth) {
            std::vector<Ray*> next;
            for (Ray* parent : level) {
                for (int branch = 0; branch < 3; ++branch)
                    next.push_back(add(parent, depth));
            }
            caught.insert(caught.end(), next.begin(), next.end());
            level = std::move(next);
        }
        // A chain broken off: its own start.
        caught.push_back(add(nullptr, 2));
    }
    ASSERT_GT(caught.size(), 5000U);
    std::vector<std::unique_ptr<TestPoint>> owned;
    std::vector<TestPoint*> points;
    for (std::size_t every : {1, 2, 3, 5, 7}) {
        points.push_back(owned.emplace_back(std::make_unique<TestPoint>()).get());
        for (std::size_t index = every - 1; index < caught.size(); index += every)
            points.back()->AddRay(caught[index]);
    }

    for (const int threads : {1, 3, 8}) {
        for (Ray* ray : caught)
            ray->volumeStale = true;
        WorkerPool pool(threads);
        const FirstSegments firsts(pool, points);
        int wrong = 0;
        for (const TestPoint* point : points) {
            for (const Ray* ray : point->GetCaughtRays()) {
                const FirstSegments::Start& start = firsts.Of(*ray);
                const Ray& first = FirstSegment(*ray);
                wrong += start.first != &first || start.fields != StartFields(first) || !start.sourceName.empty() ||
                         ray->volumeStale;
            }
        }
        EXPECT_EQ(wrong, 0) << threads << " threads";
    }
    EXPECT_EQ(&FirstSegment(*caught.back()), caught.back());
    EXPECT_EQ(&FirstSegment(*caught[5]), caught[0]);
}

} // namespace
