#pragma once

#include "app/reports/ui/MapReportView.h"

class CLegendCtrl;
class HeatmapRenderer;
class QLineEdit;

/// Shows the three kinds of heat map over a legend whose ends, thresholds and colours can be edited.
class CRptHeatmapView : public MapReportView {
    Q_OBJECT

public:
    explicit CRptHeatmapView(const ReportViewHost& host);

    void Recalculate() override;
    void PropertyChanged(const QString& name, const QString& previousValue) override;
    const CZubDoc* SecondarySurvey() const override;

protected:
    void PrepareItem() override;
    void ReleaseResources() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeatmapRenderer* Heatmap() const;
    QLineEdit* AddLegendEdit(const QString& label, const QString& accessibleName);
    void LoadSecondarySurvey();
    void OnLegendChanged();
    void CommitLegendEnd(QLineEdit* edit);

    QWidget* m_band;
    QLineEdit* m_minimumEdit;
    CLegendCtrl* m_legend;
    QLineEdit* m_maximumEdit;
};
