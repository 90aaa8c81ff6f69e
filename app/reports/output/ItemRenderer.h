#pragma once

#include "app/reports/model/ReportItem.h"
#include "app/reports/output/RenderContext.h"
#include "app/reports/output/RptPageOutput.h"
#include "app/shell/base/Status.h"

/// Makes the page of one report item from the item and the survey alone. The views on screen, the generator and the
/// image export all go through it.
class ItemRenderer {
public:
    ItemRenderer(RenderContext& context, ReportItem item) : m_context(context), m_item(std::move(item)) {}
    virtual ~ItemRenderer() = default;

    /// Fills in the page. A failure ends the generation with its message; one without a message means that the user
    /// chose not to go on.
    virtual Status GenerateOutput(RptPageOutput& page) = 0;

protected:
    CZubDoc& Survey() const { return m_context.Survey(); }

    RenderContext& m_context;
    ReportItem m_item;
};

/// The renderer of the item's kind; null for an unknown one.
std::unique_ptr<ItemRenderer> CreateRenderer(RenderContext& context, const ReportItem& item);

/// Renders a map item into an image file whose longer side has `sizePixels`.
Status ExportItemImage(RenderContext& context, const ReportItem& item, const QString& path, int sizePixels,
                       bool reduceColors);
