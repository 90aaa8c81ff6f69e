#include "engine/propagation/EMReceiver.h"

#include <gtest/gtest.h>

namespace {

TEST(EMReceiver, ShowsInTheDataTreeOnceLoadedAndKeepsItsParameters) {
    EMReceiver saved;
    saved.Initialize();
    saved.SetQuickParameterValue(PN_GAINRX, 3.0);
    CElement element;
    saved.ToXml(&element, false);
    EXPECT_FALSE(saved.ShowInDataTree());

    EMReceiver loaded;
    ASSERT_TRUE(loaded.FromXml(&element));
    loaded.Empty();
    EXPECT_TRUE(loaded.ShowInDataTree());
    EXPECT_TRUE(loaded.TestParameterValue(PN_GAINRX, 3.0));
}

} // namespace
