#pragma once

#include "app/reports/output/PictureRenderer.h"
#include "app/reports/ui/CReportView.h"

/// Shows a title page or an image.
class CRptTitlePageView : public CReportView {
public:
    using CReportView::CReportView;

    void PropertyChanged(const QString& name, const QString& previousValue) override;

protected:
    void PrepareItem() override;
    void ReleaseResources() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<PictureRenderer> m_renderer;
};
