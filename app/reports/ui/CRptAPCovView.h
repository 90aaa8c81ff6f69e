#pragma once

#include "app/reports/ui/MapReportView.h"

class QLabel;

/// Shows the AP coverage, channel, data-rate and survey maps, and keeps their options in step with each other.
class CRptAPCovView : public MapReportView {
public:
    explicit CRptAPCovView(const ReportViewHost& host);

    void Recalculate() override;
    void PropertyChanged(const QString& name, const QString& previousValue) override;

protected:
    void ReleaseResources() override;

private:
    /// True if `name` is that of a channel or a group of channels.
    bool SyncChannels(const QString& name);

    /// What each colour of the map stands for.
    QLabel* m_key;
};
