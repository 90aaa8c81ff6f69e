#pragma once

#include "app/document/CZubDoc.h"
#include "app/reports/output/ItemRenderer.h"

/// Draws the two kinds of item that show a picture rather than survey data: title pages and images.
class PictureRenderer : public ItemRenderer {
public:
    /// Uses the picture that the survey holds, never a file. If there is none, a placeholder tells what `problem` was.
    PictureRenderer(RenderContext& context, const ReportItem& item, ImageResult problem = ImageResult::NotFound);

    /// The size of the page within `room`.
    QSize PageSize(QSize room) const;
    /// What paints a page of that size. It holds all it needs.
    std::function<void(QPainter&)> Drawing(QSize page) const;

    /// Asks before it puts a placeholder into a report.
    Status GenerateOutput(RptPageOutput& page) override;

private:
    QImage m_picture; ///< Null when the item names none.
    bool m_isPlaceholder = false;
};

/// The floor plan's size in pixels. In Google Earth a picture of this size covers the plan exactly.
QSize FloorImageSize(const _SurveyProps& props);
