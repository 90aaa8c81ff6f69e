#pragma once

#include "engine/objects/Component.h"

class BeamQUICK;
class RadiationPattern;
class RayLayout;

/// The description of one beam of a source: which rays to launch, with what power and through what antenna.
class Beam : public Component {
public:
    Beam();
    Beam(const Beam&) = delete;

    /// Makes the ray layout and the antenna pattern anew from the parameters.
    bool QuickSetToChildren(bool flag) override;
    bool InitializeLayout();
    RayLayout* GetRayLayoutp() const { return rayLayout; }
    /// A pattern to use in place of the beam's own; not owned, and null for none.
    void SetRadiationPattern(RadiationPattern* pattern) { m_givenPattern = pattern; }

    /// Replaces the working beam's rays and tri-rays, and adds test rays. The rays get the transmit power plus the
    /// antenna's gain, and are turned by PN_GAINTLT (downwards) and then PN_GAINROT (from +x towards +y).
    bool LoadRaysFromLayout(BeamQUICK* beam);

    /// Only empties this beam.
    bool Copy(const Beam& other);
    bool Empty() override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool Print() override;

    bool useTriRays = true;

protected:
    void ChildrenRemoved() override;

private:
    void ApplyPattern(RadiationPattern& pattern, double powerDbw, BeamQUICK& beam) const;

    RayLayout* rayLayout = nullptr;
    RadiationPattern* radiationPattern = nullptr;
    RadiationPattern* m_givenPattern = nullptr;
};
