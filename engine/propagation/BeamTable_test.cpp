#include "engine/propagation/BeamTable.h"

#include "engine/propagation/BeamQUICK.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

TEST(BeamTable, FindsEachLiveBeamByItsIdAndNothingForAnyOtherId) {
    const int before = BeamQUICK::LiveCount();
    // More than a page's worth, so that some pages fill, empty and are released.
    std::vector<std::unique_ptr<BeamQUICK>> beams;
    for (int made = 0; made < 9000; ++made)
        beams.push_back(std::make_unique<BeamQUICK>());
    EXPECT_EQ(BeamQUICK::LiveCount(), before + 9000);
    for (std::size_t place = 1; place < beams.size(); ++place)
        EXPECT_EQ(beams[place]->beamId, beams[place - 1]->beamId + 1);
    for (const auto& beam : beams)
        EXPECT_EQ(GETBEAM(beam->beamId), beam.get());

    const int first = beams.front()->beamId;
    const int last = beams.back()->beamId;
    for (const int id : {-1, -4096, std::numeric_limits<int>::min(), last + 1, last + 4096, last + 1'000'000,
                         std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()})
        EXPECT_EQ(GETBEAM(id), nullptr) << id;

    // Every other beam, then all: ids that were given up find nothing, and the others still find theirs.
    for (std::size_t place = 0; place < beams.size(); place += 2)
        beams[place].reset();
    for (std::size_t place = 0; place < beams.size(); ++place)
        EXPECT_EQ(GETBEAM(first + static_cast<int>(place)), beams[place].get()) << place;
    beams.clear();
    for (int id = first; id <= last; ++id)
        ASSERT_EQ(GETBEAM(id), nullptr) << id;
    EXPECT_EQ(BeamQUICK::LiveCount(), before);

    // New beams go on from the last id, into pages made afresh.
    const BeamQUICK next;
    EXPECT_EQ(next.beamId, last + 1);
    EXPECT_EQ(GETBEAM(next.beamId), &next);
}

} // namespace
