#include "app/predict/model/CustomBarrierTypes.h"

#include "app/shell/base/Files.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using enum CustomTypeChange::Kind;

class CustomTypes : public testing::Test {
protected:
    ScratchFolder folder;
    QString path = QString::fromStdString(folder.File("types.xml"));
    CustomBarrierTypes types{path};
    BarrierTypeInfo desk = BarrierTypeDefaults(BarrierType::Desk);
};

TEST_F(CustomTypes, ChangesFindTheirTypeByNameInAListThatHasChangedMeanwhile) {
    ASSERT_TRUE(types.ApplyCustomBarrierChanges({{Add, " a\tb "}, {Add, "second"}, {Rename, "a\tb", "first"}}, desk));
    EXPECT_EQ(types.Names(), QStringList({"first", "second"}));
    EXPECT_EQ(types.FindMatch(desk.ToBarrier(3), 3), 0);
    EXPECT_EQ(types.FindMatch(BarrierTypeDefaults(BarrierType::Table).ToBarrier(3), 3), -1);

    QSignalSpy reloaded(&types, &CustomBarrierTypes::fileChanged);
    ASSERT_TRUE(CustomBarrierTypes(path).ApplyCustomBarrierChanges({{Delete, "FIRST"}, {Add, "third"}}, desk));
    ASSERT_TRUE(reloaded.wait(30000));
    ASSERT_TRUE(types.ApplyCustomBarrierChanges({{Rename, "first", "gone"}, {Delete, "second"}}, desk));
    EXPECT_EQ(CustomBarrierTypes(path).Names(), QStringList("third"));
}

TEST_F(CustomTypes, ADamagedFileIsReportedAndLeftAlone) {
    const QByteArray damaged = "<barrierTypes><barrierType id=";
    ASSERT_TRUE(WriteFileAtomically(path, damaged));
    EXPECT_FALSE(CustomBarrierTypes(path).Damage().isEmpty());
    EXPECT_FALSE(types.ApplyCustomBarrierChanges({{Add, "new"}}, desk));
    EXPECT_EQ(QFile(path).size(), damaged.size());
}

} // namespace
