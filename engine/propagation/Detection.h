#pragma once

#include "engine/propagation/HitProfile.h"

class BeamQUICK;
class Ray;
class TriRayList;

/// Makes an interface a detector: it keeps a copy of every ray that arrives, beam by beam, for its hit profile. The
/// rays themselves go on as if it were not there.
class Detection : public Component {
public:
    enum class HitMode { Unset = -1, Hits = 1, HitDensity = 2 };

    /// The parameters that shape the profile.
    static constexpr eParamName profileSettings[] = {PN_PROFTYP, PN_PROFRES, PN_PROFHGHTRAT, PN_PROFCOL, PN_COLSCA};

    Detection();
    Detection(const Detection&) = delete;

    bool Initialize() override;

    /// Opens the record of this pass, unless it is open.
    bool NextRadiation();
    /// Starts a new beam of copies. Nothing is taken from the incoming one.
    bool NextBeam(const BeamQUICK* incoming);
    bool DetectRay(const Ray* ray);
    /// Replaces the tri-rays of the current beam; false when there is none.
    bool copyTriRays(const TriRayList& triRays);
    /// Forgets the rays, and keeps the settings.
    bool ClearDetected();

    /// Hands the settings to the profile and evaluates it.
    bool Evaluate();
    HitProfile& GetProfile() { return profile; }
    bool GetHits();
    bool GetHitDensity();

    /// The profile is drawn through Profile::profiles, not through the scene tree.
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData*) override { return true; }
    bool ToRenderData(ObjectRenderList*) override { return true; }

    HitMode hitMode = HitMode::Unset;

private:
    HitProfile profile; ///< A child; it owns the radiation and so the beams.
    EMRadiation* currentRadiation = nullptr;
    BeamQUICK* currentBeam = nullptr;
};
