#include "app/document/APLabel.h"

#include "app/document/CZubDoc.h"
#include "app/document/MacVendor.h"
#include "app/shell/base/MasterAPNames.h"

namespace {

QString UnnamedLabel(const _APDetails& ap) {
    return QStringLiteral("[%1] Ch %2").arg(LookupMACVendor(ap.mac), CZubDoc::FormatChannel(ap));
}

void SetName(SurveyData& survey, int apIndex, const QString& name) {
    survey.markers.RenameByAP(apIndex, std::exchange(survey.accessPoints[apIndex].name, name), name);
}

} // namespace

QString FormatAPLabel(int apIndex, const _APDetails& ap) {
    return QStringLiteral("AP#%1 ").arg(apIndex + 1) + EditableAPLabel(ap);
}

QString EditableAPLabel(const _APDetails& ap) {
    return ap.name.isEmpty() ? UnnamedLabel(ap) : ap.name;
}

QString FormatAPTooltip(const SurveyData& survey, int apIndex, const QString& name) {
    if (!survey.IsAPIndex(apIndex))
        return name;
    return QStringLiteral("AP#%1 ").arg(apIndex + 1) + (name.isEmpty() ? name : name + ' ') +
           FormatMACWithVendor(survey.accessPoints[apIndex].mac);
}

void RenameAccessPoint(SurveyData& survey, int apIndex, const QString& typedText, const MasterAPNames& masterNames) {
    if (!survey.IsAPIndex(apIndex))
        return;
    const _APDetails& ap = survey.accessPoints[apIndex];
    QString name = typedText;
    if (name.isEmpty() || name == UnnamedLabel(ap)) {
        const QString masterName = masterNames.NameOf(ap.mac);
        name = !ap.name.isEmpty() && masterName != ap.name ? masterName : QString();
    }
    SetName(survey, apIndex, name);
}

bool ApplyMasterAPNames(SurveyData& survey, const MasterAPNames& masterNames) {
    bool changed = false;
    for (int apIndex = 0; survey.IsAPIndex(apIndex); ++apIndex) {
        const QString name = masterNames.NameOf(survey.accessPoints[apIndex].mac);
        if (!name.isEmpty() && name != survey.accessPoints[apIndex].name) {
            SetName(survey, apIndex, name);
            changed = true;
        }
    }
    return changed;
}
