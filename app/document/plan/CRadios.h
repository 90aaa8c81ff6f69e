#pragma once

#include "app/document/plan/CBarriers.h"

#include <QString>

enum class AntennaPattern { Omni, Dipole, HalfBeamWidth };

/// A planned radio. Angles are degrees.
struct _RadioInfo {
    int id = -1;
    int parentId = -1; ///< its access point
    QString name;
    ScenePoint position;
    double height = 1; ///< as a fraction of the ceiling's; when negative, `position.y` is the height
    int channel = 1;
    int power = 20;  ///< mW
    double gain = 0; ///< dB
    AntennaPattern pattern = AntennaPattern::Omni;
    int beamWidth = 45;
    int beamHeight = 360;
    int rotateVertical = 0;
    int rotateHorizontal = 0; ///< 0 faces the top of the plan
    int size = 125;           ///< of the dipole, in millimetres

    void Reset() { *this = {}; }
    /// Leaves the name out, since it has no bearing on a prediction.
    bool operator==(const _RadioInfo& other) const;
};

QString PatternName(AntennaPattern pattern);
/// "Radio Ch 6 20mW 2.5dB Dipole"
QString RadioDefaultName(const _RadioInfo& radio);

class CRadios {
public:
    /// Gives the record an id and a name where it lacks them. Returns the id.
    int AddRadio(_RadioInfo& radio);
    void RemoveRadio(int id) { m_radios.remove(id); }
    /// A default record for an unknown id.
    _RadioInfo TakeRadio(int id) { return m_radios.take(id); }
    bool UpdateRadio(const _RadioInfo& radio);
    void Clear() { *this = {}; }

    bool HasRadio(int id) const { return m_radios.contains(id); }
    bool GetRadio(int id, _RadioInfo& out) const;
    int GetCount() const { return m_radios.size(); }
    int LastAddedId() const { return m_lastAddedId; }
    /// Snapshots, in id order.
    QMap<int, _RadioInfo> Items() const { return m_radios; }
    QMapIterator<int, _RadioInfo> GetRadioIterator() const { return m_radios; }
    /// The result's id is -1 when the access point has no other radio.
    _RadioInfo FindOtherRadioOfAP(int excludeId, int apId) const;

private:
    QMap<int, _RadioInfo> m_radios;
    int m_nextId = 0;
    int m_lastAddedId = -1;
};
