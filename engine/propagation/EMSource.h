#pragma once

#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/LiveList.h"
#include "engine/propagation/Signal.h"

#include <string_view>
#include <vector>

class Coordinates;
class RadiationPattern;
class Ray;
class Volume;

/// A transmitter. It hands its parameters down to a radiation record, which makes the rays, and to a time signal.
class EMSource : public Component {
public:
    EMSource();
    EMSource(const EMSource&) = delete;

    /// Every source, oldest first.
    static const std::vector<EMSource*>& sourceList() { return LiveList<EMSource>::Items(); }
    /// The position in that list of the first source with this name, or -1.
    static int GetSourceNamedIndex(std::string_view sourceName);

    /// Also puts the source into the default volume.
    bool Initialize() override;
    bool FromXml(CElement* element) override;
    /// Empties the radiation record; the parameters stay.
    bool Empty() override;
    /// Builds the radiation record and the signal anew. Call it after changing parameters.
    bool QuickSetToChildren(bool flag) override;

    /// Arms or disarms the two operations below, each of which then works once. Always false.
    bool InitialTransmit(bool armed);
    /// Sends the source's beams into its volume.
    bool TransmitRadiation();
    /// Appends copies of the test rays, which the caller owns.
    bool TransmitTestRays(std::vector<Ray*>* rays);

    EMRadiation* GetRadiation() { return &radiation; }
    /// The signal at a time in seconds. Where the parent's array has a direction, it is delayed as a plane wave to the
    /// point, which may be null.
    double GetFieldValue(const Coordinates* point, double time);
    /// Not owned. Without one, the beam's own pattern is used, which is made from the source's parameters.
    bool setRadPattern(RadiationPattern* newPattern);
    bool SetVolume(Volume* newVolume);
    Volume* GetVolume() const { return volume; }

    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool Print() override;

    bool useTriRays = true;

private:
    void StartAfresh(Component& member);
    void HandDownWavelength(Component& to) const;

    EMRadiation radiation;
    Signal signal;
    Volume* volume = nullptr;
    RadiationPattern* pattern = nullptr;
    bool initialTest = true;
    bool initial = true;
    LiveList<EMSource>::Entry m_listed{this};
};
