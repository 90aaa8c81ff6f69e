#include "app/document/MovedMarkers.h"

#include "app/shell/base/XString.h"

#include <QObject>

#include <algorithm>

namespace {

const QString MovedMarkersKey = QStringLiteral("MovedAPMarkers");

QString DisplayName(const QDomElement& item) {
    if (CXMarkup::FindKey(item, "Type").attribute("type") == "quick")
        return QObject::tr("Heatmap (Quick View)");
    return CXMarkup::GetKeyValue(item, "Name");
}

} // namespace

std::vector<_MovedRefAP> ReadMovedMarkers(const QDomElement& reportItem) {
    std::vector<_MovedRefAP> markers;
    for (const QString& record : CXMarkup::GetKeyValue(reportItem, MovedMarkersKey).split('|', Qt::SkipEmptyParts)) {
        const auto field = [&record](int index) { return XString::GetFieldInt(record, index, ','); };
        markers.push_back({field(0), field(1), field(2)});
    }
    return markers;
}

void WriteMovedMarkers(const QDomElement& reportItem, const std::vector<_MovedRefAP>& markers) {
    QStringList records;
    for (const _MovedRefAP& marker : markers)
        records << QStringLiteral("%1,%2,%3").arg(marker.apIndex).arg(marker.x).arg(marker.y);
    CXMarkup::SetKeyValue(reportItem, MovedMarkersKey, records.join('|'));
}

std::vector<ProposalSource> GetListOfMovedAPs(const SurveyData& survey, int apIndex, bool includeSurveyView,
                                              int leftOutItemId) {
    std::vector<ProposalSource> sources;
    const auto consider = [&](const QString& name, int itemId, const std::vector<_MovedRefAP>& markers) {
        if (const auto found = std::ranges::find(markers, apIndex, &_MovedRefAP::apIndex); found != markers.end())
            sources.push_back({name, itemId, *found});
    };
    if (includeSurveyView)
        consider(QObject::tr("Survey View"), ProposalSource::SurveyView, survey.movedMarkers);
    for (const QDomElement& item : survey.report.Items()) {
        if (const int itemId = survey.report.IdOf(item); itemId != leftOutItemId)
            consider(DisplayName(item), itemId, ReadMovedMarkers(item));
    }
    return sources;
}

void RemoveMovedAPFromRptItems(SurveyData& survey, int apIndex, int newIndex) {
    for (const QDomElement& item : survey.report.Items()) {
        std::vector<_MovedRefAP> markers = ReadMovedMarkers(item);
        const auto found = std::ranges::find(markers, apIndex, &_MovedRefAP::apIndex);
        if (found == markers.end())
            continue;
        found->apIndex = newIndex;
        std::erase_if(markers, [apIndex](const _MovedRefAP& marker) {
            return marker.apIndex == apIndex || marker.apIndex == kNoAP;
        });
        WriteMovedMarkers(item, markers);
    }
}
