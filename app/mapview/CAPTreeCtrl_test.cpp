#include "app/mapview/CAPTreeCtrl.h"

#include "app/document/CZubDoc.h"
#include "app/document/Spectrum.h"
#include "app/mapview/APRenaming.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/base/MasterAPNames.h"
#include "tests/support/MenuScript.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class APTree : public testing::Test {
protected:
    APTree() {
        survey.New();
        for (const auto& [ssid, channel] :
             {std::pair("office", 6), {"Guest", 1}, {"Office", 14}, {"OFFICE", 36}, {"2.4GHz Spectrum Data", 11}})
            AddAP(ssid, channel);
        _DataEntry& swept = survey.entries.emplace_back();
        swept.content = ContentSpectrum;
        swept.sweep24.resize(kSweep24Size);
        tree.Init(&combo, true, survey);
        tree.show();
    }

    void AddAP(const QString& ssid, int channel) {
        _APDetails ap;
        ap.ssid = ssid;
        ap.channel = channel;
        ap.mac = QString("02:00:00:00:00:0%1").arg(survey.accessPoints.size());
        survey.accessPoints.push_back(ap);
    }
    void Toggle(QTreeWidgetItem* item) {
        tree.setCurrentItem(item);
        QTest::keyClick(&tree, Qt::Key_Space);
    }
    void Choose(const QString& entry) {
        combo.setCurrentText(entry);
        emit combo.activated(combo.currentIndex());
    }
    QStringList Roots() const {
        QStringList labels;
        for (int row = 0; row < tree.topLevelItemCount(); ++row)
            labels << tree.topLevelItem(row)->text(0);
        return labels;
    }

    CZubDoc survey;
    QComboBox combo;
    CAPTreeCtrl tree;
};

} // namespace

TEST_F(APTree, GrowsWithTheSurveyAndKeepsItsCheckMarks) {
    Choose("Select All (APs)");
    EXPECT_EQ(tree.GetAPFilter(), "4,1,0,2,3") << "a network can't pass for spectrum data by its name";

    AddAP("", 1);
    AddAP("Zoo", 1);
    survey.accessPoints[1].ssid = "Zoo";
    tree.SyncWithAPArray();
    EXPECT_EQ(Roots(), QStringList({"", "2.4GHz Spectrum Data", "Guest", "office", "Zoo", "2.4GHz Spectrum Data"}));
    EXPECT_EQ(tree.GetAPFilter(), "4,0,2,3");
    EXPECT_EQ(tree.APItem(1)->parent()->child(1), tree.APItem(6));
    EXPECT_EQ(combo.currentText(), "");
    EXPECT_EQ(tree.ChannelItem(6)->text(0), "Ch 6: 2.437GHz (2.426 - 2.448)");
}

TEST_F(APTree, NetworksHeardAfterTheFirstSweepSortAroundTheSpectrumRoots) {
    survey.New();
    survey.entries.emplace_back().content = ContentSpectrum;
    survey.entries.back().sweep24.resize(kSweep24Size);
    tree.Init(&combo, true, survey);
    for (const QString ssid : {"m", "A", "z", "n"}) {
        AddAP(ssid, 1);
        tree.SyncWithAPArray();
    }
    EXPECT_EQ(Roots(), QStringList({"A", "2.4GHz Spectrum Data", "m", "n", "z"}));
}

TEST_F(APTree, SignalAndSpectrumExcludeEachOtherOnlyForTheUser) {
    const QSignalSpy changes(&tree, &CAPTreeCtrl::FilterChanged);
    tree.SetAPFilter("0,-6");
    tree.ApplyAPFilter();
    EXPECT_EQ(tree.GetAPFilter(), "0,-6");
    Toggle(tree.ChannelItem(1));
    EXPECT_EQ(tree.GetAPFilter(), "-1,-6");
    Toggle(tree.APItem(0)->parent());
    EXPECT_EQ(tree.GetAPFilter(), "0,2,3");
    EXPECT_EQ(tree.GetCheckedItemsText(), "office");
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(APTree, SelectOnlyOneKeepsTheItemThatWasClicked) {
    Choose("Select All (APs)");
    Choose("Select Only One");
    Toggle(tree.APItem(2));
    EXPECT_EQ(tree.GetAPFilter(), "2");
    Toggle(tree.APItem(1)->parent());
    EXPECT_EQ(tree.GetAPFilter(), "1");
    Toggle(tree.APItem(1));
    EXPECT_EQ(tree.GetAPFilter(), "");
    EXPECT_EQ(combo.currentText(), "Select Only One");
}

TEST_F(APTree, TheMenuOfANetworkSelectsABandOrCopiesIt) {
    const auto choose = [this](const QString& text) {
        const MenuScript menu({text});
        QContextMenuEvent event(QContextMenuEvent::Mouse, tree.visualItemRect(tree.APItem(0)->parent()).center());
        QApplication::sendEvent(tree.viewport(), &event);
    };
    choose("Select All 2.4GHz");
    EXPECT_EQ(tree.GetAPFilter(), "0");
    choose("Select All 5GHz");
    EXPECT_EQ(tree.GetAPFilter(), "3");

    survey.accessPoints[3].width = ChannelWidth::Mhz80;
    survey.accessPoints[3].name = "Hall";
    choose("Copy AP Details to Clipboard");
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("office\r\nAP#1 "));
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(" 02:00:00:00:00:03 Ch 36/80MHz Hall\r\n"));
    tree.setCurrentItem(tree.APItem(3));
    QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(" Ch 36 Hall"));
}

TEST_F(APTree, RenamingFallsBackOnTheMasterListAndEscapesTheName) {
    const ScratchFolder folder;
    CConfig::SetMasterAPNameList(QString::fromStdString(folder.File("names.txt")));
    ASSERT_TRUE(WriteFileAtomically(CConfig::GetMasterAPNameList(), "02:00:00:00:00:01,Lobby\n"));
    MasterAPNames names;
    names.LoadMasterAPNames();
    AllowAPRenaming(tree, survey, names);
    const _RAPEntry* marker = survey.markers.NewEntry(0, 0, 1, "");
    tree.expandAll();
    const auto rename = [&](std::optional<QString> text) {
        tree.setCurrentItem(tree.APItem(1));
        QTest::keyClick(&tree, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(tree.itemWidget(tree.APItem(1), 0));
        editor->setText(text.value_or(editor->text()));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        return survey.accessPoints[1].name;
    };

    EXPECT_EQ(rename({}), "");
    EXPECT_EQ(rename("<i>Mine"), "<i>Mine");
    EXPECT_EQ(tree.APItem(1)->text(0), "AP#2 <i>Mine");
    EXPECT_TRUE(tree.APItem(1)->toolTip(0).startsWith("<p>&lt;i&gt;Mine</p>"));
    EXPECT_EQ(marker->name, "<i>Mine");
    EXPECT_EQ(rename(""), "Lobby");
    EXPECT_EQ(rename(""), "");
    EXPECT_TRUE(survey.IsModified());
}
