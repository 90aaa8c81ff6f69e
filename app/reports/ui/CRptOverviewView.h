#pragma once

#include "app/reports/ui/CReportView.h"

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

/// Shows the survey's overview tables, and its notes below them.
class CRptOverviewView : public CReportView {
public:
    explicit CRptOverviewView(const ReportViewHost& host);

    void Recalculate() override;
    void PropertyChanged(const QString& name, const QString& previousValue) override;

protected:
    void ReleaseResources() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    QTreeWidget* m_tables;
    QLabel* m_notesHeading;
    QPlainTextEdit* m_notes;
    int m_dividerPercent; ///< The labels' share of the width.
    bool m_layingOut = false;
};
