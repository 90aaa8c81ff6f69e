#include "app/mapview/model/FloorPlanImage.h"

#include "app/shell/base/Files.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class FloorPlanFile : public testing::Test {
protected:
    QString Path(const char* name) const { return QString::fromStdString(m_folder.File(name)); }

private:
    ScratchFolder m_folder;
};

} // namespace

TEST(FloorPlanSize, OnlyWhatWouldNotFitInMemoryIsReduced) {
    EXPECT_EQ(ReducedPlanSize({10000, 10000}), QSize(10000, 10000));
    EXPECT_EQ(ReducedPlanSize({10500, 10000}), QSize(9843, 9375));
    EXPECT_EQ(ReducedPlanSize({16000, 16000}), QSize(9000, 9000));
    EXPECT_EQ(PdfResolutionDpi({11, 8.5}), 181);
    EXPECT_EQ(PdfResolutionDpi({8.5, 11}), 181);
    EXPECT_EQ(PdfResolutionDpi({10, 10}), 72);
}

TEST_F(FloorPlanFile, OnlyAJpegIsStoredAsOne) {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const auto& [name, start] : {std::pair("a.JPEG", "\xFF\xD8"), {"b.bmp", "\x89PNG"}}) {
        ASSERT_TRUE(image.save(Path(name)));
        const FloorPlanImage plan = ReadFloorPlanFile(Path(name));
        EXPECT_TRUE(plan.encoded.startsWith(start)) << name;
        EXPECT_EQ(DecodeStoredPlan(plan.encoded).size(), image.size());
    }
}

TEST_F(FloorPlanFile, SaysWhyAFileIsOfNoUse) {
    {
        QPdfWriter writer(Path("open.pdf"));
        QPainter(&writer).drawLine(0, 0, 100, 100);
    }
    ASSERT_EQ(QProcess::execute("qpdf", {"--encrypt", "a", "b", "256", "--", Path("open.pdf"), Path("locked.PDF")}), 0);
    ASSERT_TRUE(WriteFileAtomically(Path("junk.pdf"), "junk"));
    ASSERT_TRUE(WriteFileAtomically(Path("junk.png"), "junk"));
    ASSERT_TRUE(WriteFileAtomically(Path("huge.pgm"), "P5 30000 30000 255\n"));

    for (const auto& [name, reason] : {std::pair("locked.PDF", "password"),
                                       {"junk.pdf", "not a readable PDF"},
                                       {"junk.png", "format"},
                                       {"huge.pgm", "too large"},
                                       {"missing.png", "not found"}}) {
        const FloorPlanImage plan = ReadFloorPlanFile(Path(name));
        EXPECT_TRUE(plan.image.isNull() && plan.encoded.isEmpty()) << name;
        EXPECT_TRUE(plan.error.contains(reason)) << plan.error.toStdString();
    }
    EXPECT_EQ(ReadFloorPlanFile(Path("open.pdf"), 1).error, "It has no page 2.");
}
