#include "engine/objects/OptionSet.h"

#include <gtest/gtest.h>

TEST(OptionSet, FillsEachListOnceWithTheTextsThatFilesUse) {
    using Texts = std::vector<std::string>;
    OptionSet options;
    EXPECT_TRUE(options.arrayShapes.empty());
    for (int call = 0; call < 2; ++call) {
        EXPECT_TRUE(options.checkOptions());
        EXPECT_TRUE(options.optionsFilled);
        EXPECT_EQ(options.surfaceTypes, (Texts{"surfaceFlat", "surfacePolynomial", "surfaceSpherical"}));
        EXPECT_EQ(options.apertureShapes, (Texts{"circle", "square"}));
        EXPECT_EQ(options.lensTypes, (Texts{"DCX", "DCV", "PCX", "PCV"}));
        EXPECT_EQ(options.arrayShapes,
                  (Texts{"single", "line", "circleFull", "circleEmpty", "squareFull", "squareEmpty", "star"}));
        EXPECT_EQ(options.arrayTypes, (Texts{"point", "plane"}));
        EXPECT_EQ(options.mediaNames, (Texts{"vacuum", "air", "water", "silicon_dioxide", "Glass (ITU)", "diamond"}));
    }
}
