#include "engine/propagation/Detection.h"

#include "engine/propagation/BeamQUICK.h"

Detection::Detection() {
    objTypeStr = "Detection";
    renderWithParent = true;
}

bool Detection::Initialize() {
    Component::Initialize();
    AddMemberChild(profile);
    return profile.Initialize();
}

bool Detection::NextRadiation() {
    if (!currentRadiation) {
        auto radiation = std::make_unique<EMRadiation>();
        currentRadiation = radiation.get();
        currentBeam = nullptr;
        profile.AddRad(std::move(radiation));
    }
    return true;
}

bool Detection::NextBeam(const BeamQUICK*) {
    NextRadiation();
    currentBeam = new BeamQUICK;
    return currentRadiation->AddBeamRaysp(currentBeam);
}

bool Detection::DetectRay(const Ray* ray) {
    if (!currentBeam)
        NextBeam(nullptr);
    Ray* copy = new Ray(*ray);
    currentBeam->AddRay(copy);
    return profile.Addhit(copy);
}

bool Detection::copyTriRays(const TriRayList& triRays) {
    return currentBeam && currentBeam->AddTriRays(triRays);
}

bool Detection::ClearDetected() {
    currentRadiation = nullptr;
    currentBeam = nullptr;
    return profile.ClearHits();
}

bool Detection::Evaluate() {
    for (const eParamName setting : profileSettings) {
        if (eParamValue keyword{}; GetParameterValue(setting, keyword))
            profile.SetParameterValue(setting, keyword, PU_NON, PM_ONE);
    }
    return profile.Evaluate();
}

bool Detection::GetHits() {
    hitMode = HitMode::Hits;
    return true;
}

bool Detection::GetHitDensity() {
    hitMode = HitMode::HitDensity;
    return true;
}
