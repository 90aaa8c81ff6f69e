#include "app/document/SurveyData.h"

#include "app/document/ReportProperties.h"

int SurveyData::FindAP(const QString& mac) const {
    for (int index = 0; index < std::ssize(accessPoints); ++index)
        if (accessPoints[index].mac.compare(mac, Qt::CaseInsensitive) == 0)
            return index;
    return kNoAP;
}

int SurveyData::FindOrAddAP(const _APDetails& heard) {
    const int index = FindAP(heard.mac);
    if (index == kNoAP) {
        accessPoints.push_back(heard);
        return static_cast<int>(accessPoints.size()) - 1;
    }
    _APDetails& known = accessPoints[index];
    const _APDetails before = std::exchange(known, heard);
    known.name = before.name;
    if (known.ssid.isEmpty())
        known.ssid = before.ssid;
    return index;
}

int SurveyData::FindOrAddAdapter(const QString& name) {
    if (name.isEmpty())
        return 0;
    if (!adapterNames.contains(name))
        adapterNames.append(name);
    return adapterNames.indexOf(name);
}

void SurveyData::NoteHeardAPs(const _DataEntry& entry) {
    if (entry.IsBreak())
        return;
    if (entry.mergeRun >= std::ssize(adapterAPs))
        adapterAPs.resize(entry.mergeRun + 1);
    for (const _APStats& reading : entry.readings)
        if (!reading.derived)
            adapterAPs[entry.mergeRun].insert(reading.apIndex);
}

void SurveyData::RenumberEntries() {
    nextIndex = 0;
    for (_DataEntry& entry : entries)
        entry.index = entry.IsBreak() ? -1 : nextIndex++;
}

QString SurveyData::GetReportProperty(const QString& key) const {
    const QDomElement stored = report.Properties().firstChildElement(key);
    return stored.isNull() ? GetDefault(key) : CXMarkup::GetData(stored);
}
