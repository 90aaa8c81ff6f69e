#include "app/reports/output/ItemRenderer.h"

#include "app/document/CZubDoc.h"
#include "app/reports/model/APList.h"
#include "app/reports/output/CoverageRenderer.h"
#include "app/reports/output/HeatmapRenderer.h"
#include "app/reports/output/PictureRenderer.h"
#include "app/reports/output/ReportImage.h"
#include "app/reports/output/ValueChartRenderer.h"

namespace {

class APListRenderer : public ItemRenderer {
public:
    using ItemRenderer::ItemRenderer;

    Status GenerateOutput(RptPageOutput& page) override {
        page.tableRows.emplace();
        for (const _APListData& row : SelectAPListRows(BuildAPListRows(Survey()), m_item))
            page.tableRows->push_back(row.Cells());
        return Status::Ok();
    }
};

class OverviewRenderer : public ItemRenderer {
public:
    using ItemRenderer::ItemRenderer;

    Status GenerateOutput(RptPageOutput& page) override {
        page.overview = GetOverviewContent(Survey(), m_item);
        return Status::Ok();
    }
};

} // namespace

std::unique_ptr<ItemRenderer> CreateRenderer(RenderContext& context, const ReportItem& item) {
    switch (item.Kind()) {
    case ReportItemKind::TitlePage:
    case ReportItemKind::Image:
        return std::make_unique<PictureRenderer>(context, item);
    case ReportItemKind::Overview:
        return std::make_unique<OverviewRenderer>(context, item);
    case ReportItemKind::APList:
        return std::make_unique<APListRenderer>(context, item);
    default:
        return CreateMapRenderer(context, item);
    }
}

std::unique_ptr<MapRenderer> CreateMapRenderer(RenderContext& context, const ReportItem& item) {
    switch (item.Kind()) {
    case ReportItemKind::Heatmap:
    case ReportItemKind::InterferenceHeatmap:
    case ReportItemKind::DifferenceHeatmap:
        return std::make_unique<HeatmapRenderer>(context, item);
    case ReportItemKind::APCoverage:
    case ReportItemKind::ChannelMap:
    case ReportItemKind::DataRateMap:
    case ReportItemKind::SurveyMap:
        return std::make_unique<CoverageRenderer>(context, item);
    case ReportItemKind::ValueChart:
        return std::make_unique<ValueChartRenderer>(context, item);
    default:
        return nullptr;
    }
}

Status ExportItemImage(RenderContext& context, const ReportItem& item, const QString& path, int sizePixels,
                       bool reduceColors) {
    RptPageOutput page;
    page.imageSize = sizePixels;
    if (const std::unique_ptr<ItemRenderer> renderer = CreateRenderer(context, item)) {
        if (const Status rendered = renderer->GenerateOutput(page); !rendered)
            return rendered;
    }
    if (context.isCancelled())
        return Status::Failure({});
    if (page.image.isNull())
        return Status::Failure("This report item has no image to export.");
    const Status saved = SaveBitmapToFile(page.image, path, reduceColors);
    return saved ? saved : Status::Failure(saved.Message() + " The image was not saved.");
}
