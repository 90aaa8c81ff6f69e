#pragma once

#include "app/collection/Collector.h"
#include "app/mapview/CAPTreeCtrl.h"
#include "app/reports/model/SmallSurvey_test.h"
#include "app/reports/ui/CRptPanelView.h"
#include "app/reports/ui/CRptPropView.h"
#include "app/reports/ui/PageCanvas.h"
#include "app/reports/ui/ReportWorkspace.h"
#include "app/shell/base/MasterAPNames.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "tests/support/DialogScript.h"

#include <QTest>

/// The report layout on its own, showing a survey of two points and three access points.
class ReportLayout : public SmallSurvey {
protected:
    ReportLayout() {
        SetPlan({400, 200});
        AddAP("Corp");
        AddAP("Corp");
        AddAP("Guest");
        AddPoint(2000, 2000, {{0, -70}, {1, -50}, {2, -60}});
        AddPoint(9000, 6000, {{0, -70}, {1, -50}, {2, -60}});
        AddBreak();
        commands.SetCurrentLayout(Layout::Report);
        statusBar.ShowLayout(Layout::Report);
        workspace.resize(1280, 700);
        workspace.show();
        Reopen();
    }

    void Reopen() {
        survey.Replace(SurveyData(survey));
        workspace.Activated();
        QCoreApplication::processEvents();
    }

    ReportItem ShowQuickView(const QString& type) {
        tree.setCurrentItem(tree.RowOf(FindQuickView(survey.report, type)));
        QCoreApplication::processEvents();
        return panel.CurrentItem();
    }

    ReportItem Add(const QString& type) {
        ShowQuickView(type);
        EXPECT_TRUE(commands.Trigger(Command::AddItemToReport));
        return panel.CurrentItem();
    }

    /// Clicks the row's value and returns the editor that opens.
    QWidget* OpenEditor(const QString& key) {
        const QRect row = grid.visualItemRect(grid.Row(key));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, {grid.columnWidth(0) + 10, row.center().y()});
        return grid.indexWidget(grid.currentIndex());
    }

    PageCanvas& Canvas() const { return *workspace.CurrentView().findChild<PageCanvas*>(); }

    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(&Canvas(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&Canvas(), &move);
        QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, to);
    }

    /// Whether the survey has changed since this was last asked.
    bool TakeModified() {
        const bool modified = survey.IsModified();
        survey.SetModifiedFlag(false);
        return modified;
    }

    QWidget window;
    Collector collector;
    MasterAPNames masterNames;
    CommandTable commands{window};
    CMyStatusBar statusBar;
    Shell shell{survey, collector, masterNames, commands, statusBar, {}};
    ReportWorkspace workspace{shell};
    CRptPanelView& panel = workspace.Panel();
    ReportTree& tree = panel.Tree();
    CRptPropView& grid = workspace.Properties();
    CAPTreeCtrl& apTree = *workspace.findChild<CAPTreeCtrl*>();
    DialogScript user;
};
