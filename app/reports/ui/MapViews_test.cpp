#include "app/heatmap/ui/CLegendCtrl.h"
#include "app/reports/ui/ReportLayout_test.h"

namespace {

class MapViews : public ReportLayout {
protected:
    ReportItem ShowWithAllAPs(const QString& type) {
        FindQuickView(survey.report, type).Set("APFilter", "All");
        return Add(type);
    }

    CLegendCtrl& Legend() const { return *workspace.CurrentView().findChild<CLegendCtrl*>(); }
    QLineEdit& Edit(int index) const { return *workspace.CurrentView().findChildren<QLineEdit*>().at(index); }

    void Type(QLineEdit& edit, const QString& text) {
        edit.selectAll();
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Return);
    }

    void Tick(const QString& key, const QString& box, bool ticked) {
        QTreeWidgetItem* row = grid.Row(key);
        for (int i = 0; i < row->childCount(); ++i) {
            for (int column : {0, 1}) {
                if (row->child(i)->text(0) == box && row->child(i)->data(column, Qt::CheckStateRole).isValid())
                    row->child(i)->setCheckState(column, ticked ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
};

} // namespace

TEST_F(MapViews, TheLegendEditsTheItem) {
    const ReportItem item = ShowWithAllAPs("heatmap");
    ASSERT_TRUE(Legend().isVisible());
    grid.EditValue("MinSNR", "15");
    grid.EditValue("ValueToGraph", "Signal");
    EXPECT_EQ(Edit(0).text() + ' ' + Edit(1).text() + ' ' + grid.Value("MinSNR"), "-95 -20 -85");
    EXPECT_TRUE(grid.Value("Title").contains("Signal"));

    TakeModified();
    for (int press = 0; press < 5; ++press)
        QTest::keyClick(&Legend(), Qt::Key_PageDown);
    QTest::keyClick(&Legend(), Qt::Key_Right);
    EXPECT_EQ(item.Stored("LegendThresholds"), "-60,-54") << "the marker stays selected when it passes the other";
    EXPECT_TRUE(TakeModified());

    Type(Edit(0), "-70");
    EXPECT_EQ(Legend().GetRange(), (BandRange{-70, -20}));
    EXPECT_TRUE(TakeModified());
    user.ExpectMessage("The maximum must be greater than the minimum.");
    Type(Edit(1), "-90");
    EXPECT_EQ(item.Stored("LegendMax"), "-69");
    Type(Edit(1), "0");
    EXPECT_GE(Legend().GetRange().high, -50);

    ShowQuickView("heatmap_noise");
    EXPECT_FALSE(Legend().isVisible()) << "the survey has no sweeps";
}

TEST_F(MapViews, ADifferenceMapReportsASecondSurveyThatItCannotLoad) {
    ShowWithAllAPs("heatmap_diff");
    grid.EditValue("SecondaryAPFilter", "AP#1");
    EXPECT_TRUE(Legend().isVisible());
    user.ExpectMessage("could not be loaded");
    grid.EditValue("SecondarySurveyFile", File("gone.hqs"));
    EXPECT_FALSE(Legend().isVisible());

    ASSERT_TRUE(survey.Save(File("same.hqs")));
    grid.EditValue("SecondarySurveyFile", File("same.hqs"));
    EXPECT_TRUE(Legend().isVisible());
    EXPECT_TRUE(workspace.CurrentView().SecondarySurvey());
}

TEST_F(MapViews, ChannelAndRateOptionsAreKeptConsistent) {
    const ReportItem item = ShowWithAllAPs("ch_map");
    Tick("ChannelGroups", "None", true);
    EXPECT_EQ(grid.Value("ChannelGroups"), "None");
    Tick("ChannelGroups", "All US/CA 2.4GHz", true);
    EXPECT_EQ(grid.Value("ChannelGroups"), "All US/CA 2.4GHz");
    Tick("Ch24GHz", "Ch 12", true);
    EXPECT_EQ(grid.Value("ChannelGroups"), "");
    Tick("Ch24GHz", "Ch 13", true);
    EXPECT_EQ(grid.Value("ChannelGroups"), "All 2.4GHz");
    EXPECT_TRUE(item.Stored("Title").contains("All 2.4GHz"));

    ShowWithAllAPs("data_rate_map");
    grid.EditValue("RateMax", "11");
    grid.EditValue("RateMin", "54");
    EXPECT_EQ(grid.Value("RateMax"), "54");
}
