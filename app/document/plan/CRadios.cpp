#include "app/document/plan/CRadios.h"

#include <QObject>

#include <tuple>

bool _RadioInfo::operator==(const _RadioInfo& other) const {
    const auto fields = [](const _RadioInfo& r) {
        return std::tie(r.id, r.parentId, r.position, r.height, r.channel, r.power, r.gain, r.pattern, r.beamWidth,
                        r.beamHeight, r.rotateVertical, r.rotateHorizontal, r.size);
    };
    return fields(*this) == fields(other);
}

QString PatternName(AntennaPattern pattern) {
    constexpr const char* kNames[] = {"Omnidirectional", "Dipole", "Half Power Beamwidth"};
    return kNames[static_cast<int>(pattern)];
}

QString RadioDefaultName(const _RadioInfo& radio) {
    QString name = QObject::tr("Radio Ch %1 %2mW").arg(radio.channel).arg(radio.power);
    if (radio.gain > 0)
        name += QString(" %1dB").arg(radio.gain);
    if (radio.pattern != AntennaPattern::Omni)
        name += ' ' + PatternName(radio.pattern);
    return name;
}

int CRadios::AddRadio(_RadioInfo& radio) {
    if (radio.id < 0)
        radio.id = m_nextId;
    m_nextId = std::max(m_nextId, radio.id + 1);
    if (radio.name.isEmpty())
        radio.name = RadioDefaultName(radio);
    m_radios.insert(radio.id, radio);
    return m_lastAddedId = radio.id;
}

bool CRadios::UpdateRadio(const _RadioInfo& radio) {
    if (!HasRadio(radio.id))
        return false;
    m_radios[radio.id] = radio;
    return true;
}

bool CRadios::GetRadio(int id, _RadioInfo& out) const {
    if (!HasRadio(id))
        return false;
    out = m_radios[id];
    return true;
}

_RadioInfo CRadios::FindOtherRadioOfAP(int excludeId, int apId) const {
    for (const _RadioInfo& radio : m_radios)
        if (radio.parentId == apId && radio.id != excludeId)
            return radio;
    return {};
}
