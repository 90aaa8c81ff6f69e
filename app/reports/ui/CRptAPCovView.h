#pragma once

#include "app/reports/ui/MapReportView.h"

/// Shows the AP coverage, channel, data-rate and survey maps, and keeps their options in step with each other.
class CRptAPCovView : public MapReportView {
public:
    using MapReportView::MapReportView;

    void PropertyChanged(const QString& name, const QString& previousValue) override;

private:
    /// True if `name` is that of a channel or a group of channels.
    bool SyncChannels(const QString& name);
};
