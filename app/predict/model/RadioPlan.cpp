#include "app/predict/model/RadioPlan.h"

#include <QCoreApplication>
#include <QVector3D>

QList<int> RadiosOfAP(const PredictivePlan& plan, int apId) {
    QList<int> ids;
    if (apId < 0)
        return ids;
    for (auto radios = plan.radios.GetRadioIterator(); radios.hasNext();) {
        if (radios.next()->parentId == apId)
            ids << radios.key();
    }
    return ids;
}

QList<int> APsOfConfig(const PredictivePlan& plan, int configId) {
    QList<int> ids;
    for (auto ap = plan.aps.begin(); ap != plan.aps.end(); ++ap) {
        if (ap->parentId == configId)
            ids << ap.key();
    }
    return ids;
}

QList<int> RadiosOf(const PredictivePlan& plan, RadioItemId item) {
    if (item.radioId >= 0)
        return {item.radioId};
    if (item.configId < 0)
        return RadiosOfAP(plan, item.apId);
    QList<int> ids;
    for (int apId : APsOfConfig(plan, item.configId))
        ids << RadiosOfAP(plan, apId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

int APOf(const PredictivePlan& plan, RadioItemId item) {
    return item.apId >= 0 ? item.apId : plan.radios.Items().value(item.radioId).parentId;
}

int ConfigOf(const PredictivePlan& plan, RadioItemId item) {
    return item.configId >= 0 ? item.configId : plan.aps.value(APOf(plan, item)).parentId;
}

QString NameOf(const PredictivePlan& plan, RadioItemId item) {
    if (item.configId >= 0)
        return plan.configs.value(item.configId).name;
    return item.apId >= 0 ? plan.aps.value(item.apId).name : plan.radios.Items().value(item.radioId).name;
}

Qt::CheckState CheckStateOf(const PredictivePlan& plan, const QList<int>& radioIds) {
    const auto checked =
        std::count_if(radioIds.begin(), radioIds.end(), [&](int id) { return plan.checkedRadios.contains(id); });
    return checked == 0 ? Qt::Unchecked : checked == radioIds.size() ? Qt::Checked : Qt::PartiallyChecked;
}

bool IsAPChecked(const PredictivePlan& plan, int apId) {
    return CheckStateOf(plan, RadiosOfAP(plan, apId)) == Qt::Checked;
}

double AntennaHeight(const _RadioInfo& radio, double ceilingHeight) {
    return radio.height >= 0 ? ceilingHeight * radio.height : radio.position.y;
}

QString RadioToolTip(const _RadioInfo& radio) {
    QString text = QCoreApplication::translate("CRadioList", "Radio: Ch %1, %2mW").arg(radio.channel).arg(radio.power);
    if (radio.gain > 0)
        text += QCoreApplication::translate("CRadioList", ", %1dB gain").arg(radio.gain);
    if (radio.pattern != AntennaPattern::Omni)
        text += ", " + PatternName(radio.pattern);
    return text;
}

bool IsServerLoggingOn(const PredictivePlan& plan) {
    return std::any_of(plan.configs.begin(), plan.configs.end(), [](_RadioConfigInfo config) {
        return config.name.remove(' ').compare("ServerLoggingOn", Qt::CaseInsensitive) == 0;
    });
}

RadioItemId MarkerOf(const _RadioInfo& radio) {
    return radio.parentId >= 0 ? RadioItemId{.apId = radio.parentId} : RadioItemId{.radioId = radio.id};
}

std::vector<RadioItemId> FindRadiosAtSpot(const PredictivePlan& plan, RadioItemId marker) {
    constexpr float kSameSpotM = 0.001f;
    const auto place = [](const _RadioInfo& radio) {
        return QVector3D(radio.position.x, radio.position.y, radio.position.z);
    };
    std::vector<RadioItemId> markers;
    _RadioInfo own;
    if (!plan.radios.GetRadio(RadiosOf(plan, marker).value(0, -1), own))
        return markers;
    for (const _RadioInfo& radio : plan.radios.Items()) {
        if (place(radio).distanceToPoint(place(own)) < kSameSpotM && !std::ranges::count(markers, MarkerOf(radio)))
            markers.push_back(MarkerOf(radio));
    }
    return markers;
}
