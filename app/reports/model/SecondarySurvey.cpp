#include "app/reports/model/SecondarySurvey.h"

#include "app/document/CMapCoords.h"
#include "app/heatmap/GridLayout.h"
#include "app/shell/base/CConfig.h"

namespace {

QSize PlanPixels(const _SurveyProps& props) {
    return {TruncateToInt(props.width / props.scale + 0.5), TruncateToInt(props.height / props.scale + 0.5)};
}

} // namespace

QString PlanMismatchQuestion(const SurveyData& current, const SurveyData& secondary) {
    QString differences;
    const bool bothHavePlans = !current.mapImage.isEmpty() && !secondary.mapImage.isEmpty();
    if (bothHavePlans ? current.mapImage != secondary.mapImage
                      : current.props.imageFilenameOriginal != secondary.props.imageFilenameOriginal)
        differences += "  o They use different survey map images.\n";

    const QSize size = PlanPixels(current.props);
    const QSize otherSize = PlanPixels(secondary.props);
    if (size != otherSize) {
        differences +=
            QString::asprintf("  o The sizes of the survey map images are different (%dx%d vs %dx%d pixels).\n",
                              size.width(), size.height(), otherSize.width(), otherSize.height());
    }
    if (current.props.scale != secondary.props.scale) {
        const Unit unit = CConfig::GetUnits();
        differences += QString::asprintf(
            "  o The scales of the survey map images are different (%.4f vs %.4f %s/pixel).\n",
            ConvertUnits(current.props.scale, Unit::Millimetres, unit),
            ConvertUnits(secondary.props.scale, Unit::Millimetres, unit), unit == Unit::Feet ? "ft" : "m");
    }
    if (differences.isEmpty())
        return {};
    return "The two survey files being compared have the following difference(s):\n\n" + differences +
           "\nDue to these difference(s), comparing the two heatmaps may not make sense.\n\nDo you wish to continue?";
}

void AlignSecondarySurvey(CZubDoc& secondary, const SurveyData& current) {
    QPointF shift;
    if (current.props.IsPlanPlaced() && secondary.props.IsPlanPlaced())
        shift = QPointF(current.props.upperLeft) - secondary.props.upperLeft;
    for (_DataEntry& entry : secondary.entries) {
        if (!entry.IsBreak()) {
            entry.x = TruncateToInt(entry.x + shift.x());
            entry.y = TruncateToInt(entry.y + shift.y());
        }
    }
    const MapRect extent = CalcSurveyExtent(current);
    secondary.entries.remove_if(
        [&](const _DataEntry& entry) { return !entry.IsBreak() && !extent.Contains(entry.x, entry.y); });
    secondary.RebuildPointIndex();
}
