#include "engine/propagation/EMSource.h"

#include "engine/base/StopRequest.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/PointList.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/Channel.h"
#include "engine/propagation/HandDown.h"
#include "engine/propagation/SceneIcon.h"
#include "engine/surfaces/Volume.h"

#include <utility>

namespace {

using enum HandDownAs;
constexpr HandDownRule arrangementSettings[] = {
    {PN_TYP, Keyword}, {PN_ARRSHA, Keyword},   {PN_SIZ, Number}, {PN_ANG, Number},
    {PN_CNT, Count},   {PN_RAYGAP, Unchanged}, {PN_ARMS, Count},
};
constexpr HandDownRule powerSettings[] = {{PN_PWRWATT, Quantity}, {PN_GAINTX, Quantity}};
constexpr HandDownRule tracingSettings[] = {
    {PN_TRLIM, Count},    {PN_REFLIM, Count},    {PN_TRANLIM, Count},           {PN_TRAT, Number},
    {PN_RPAT, Keyword},   {PN_RPFIL, Text},      {PN_RPATRES, HiddenKeyword},   {PN_SRCSIZ, Number},
    {PN_RPATAX, Keyword}, {PN_RENDRAD, Keyword}, {PN_TRACERENDERAS, Unchanged},
};
constexpr HandDownRule aimSettings[] = {
    {PN_HPBWH, Unchanged},   {PN_HPBWV, Unchanged},   {PN_GAINMIN, Unchanged},
    {PN_GAINROT, Unchanged}, {PN_GAINTLT, Unchanged},
};
constexpr HandDownRule waveSettings[] = {{PN_WAVFRM, Keyword}, {PN_WAVLOP, Keyword}, {PN_WAVDUR, NumberKeyword}};

// clang-format off
constexpr std::string_view icon[] = {
    "..................",
    "....#........#....",
    "...#..........#...",
    "..#..#......#..#..",
    "..#..#......#..#..",
    ".#..#..####..#..#.",
    ".#..#..####..#..#.",
    "..#..#..##..#..#..",
    "..#..#..##..#..#..",
    "...#....##....#...",
    "....#...##...#....",
    "........##........",
    "........##........",
    "..................",
};
// clang-format on

/// True, and disarmed, when it was armed.
bool Fire(bool& armed) {
    ParvoBase::statusLog_p() << " EMSource::TransmitRadiation(std::vector<EMRadiation*> *RadiationSetIn) - "
                             << (armed ? "initial\n" : "!initial\n");
    return std::exchange(armed, false);
}

} // namespace

EMSource::EMSource() {
    objTypeStr = "EMSource";
    hasLayout = true;
    renderWithParent = true;
    showInDataTree = false;
    StartAfresh(radiation);
    StartAfresh(signal);
}

void EMSource::StartAfresh(Component& member) {
    member.Empty();
    AddMemberChild(member);
    member.Initialize();
}

int EMSource::GetSourceNamedIndex(std::string_view sourceName) {
    const std::vector<EMSource*>& sources = sourceList();
    const auto found =
        std::ranges::find_if(sources, [&](const EMSource* source) { return source->TestName(sourceName); });
    return found == sources.end() ? -1 : static_cast<int>(found - sources.begin());
}

bool EMSource::Initialize() {
    Component::Initialize();
    initial = true;
    volume = Volume::Default();
    return true;
}

bool EMSource::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    LoadPointerFromMap(&radiation, "EMRadiation");
    InitialTransmit(true);
    setQuickSet(true);
    showInDataTree = true;
    return QuickSetToChildren(true);
}

bool EMSource::Empty() {
    radiation.Empty();
    RemoveChild(&radiation, false);
    return true;
}

void EMSource::HandDownWavelength(Component& to) const {
    double hertz = 0;
    double metres = 0;
    if (GetParameterValue(PN_LMDA, metres))
        to.SetQuickParameterValue(PN_LMDA, metres, PU_NON, PM_ONE);
    else if (GetParameterValue(PN_FREQ, hertz) && hertz > 0)
        to.SetQuickParameterValue(PN_LMDA, speedOfLight / hertz, PU_NON, PM_ONE);
}

bool EMSource::QuickSetToChildren(bool) {
    paramsUpToDate = false;
    ApplyBandAndChannel(*this);

    StartAfresh(radiation);
    radiation.sourceName = name;
    HandDown(*this, radiation, arrangementSettings);
    HandDownWavelength(radiation);
    HandDown(*this, radiation, powerSettings);
    HandDown(*this, radiation, tracingSettings);
    HandDown(*this, radiation, aimSettings);
    radiation.QuickSetToChildren(true);

    StartAfresh(signal);
    HandDownWavelength(signal);
    HandDown(*this, signal, waveSettings);
    HandDown(*this, signal, powerSettings);
    HandDown(*this, signal, aimSettings);
    signal.QuickSetToChildren(true);

    initial = true;
    return true;
}

bool EMSource::InitialTransmit(bool armed) {
    initial = initialTest = armed;
    return false;
}

bool EMSource::TransmitRadiation() {
    Volume* target = volume ? volume : Volume::Default();
    if (!Fire(initial) || !target)
        return false;
    const LogIndent indent(statusLog_p());
    radiation.setRadPattern(pattern);
    radiation.useTriRays = useTriRays;
    radiation.LoadFromRayLayouts();
    for (const BeamQUICK* original : radiation.GetWorkingBeams()) {
        if (StopRequest::Pending())
            break;
        auto beam = std::make_unique<BeamQUICK>();
        beam->Copy(*original);
        beam->sourceName = name;
        target->ReceiveBeam(beam.get());
        beam.release()->setRayOwn(true); // the volume's record has it now
    }
    return true;
}

bool EMSource::TransmitTestRays(std::vector<Ray*>* rays) {
    if (!Fire(initialTest))
        return false;
    for (const BeamQUICK* beam : radiation.GetWorkingBeams()) {
        for (const auto& [key, testRay] : *beam->GetTestRaysp()) {
            Ray* copy = rays->emplace_back(new Ray);
            copy->Copy(testRay);
            copy->SetVolumeID(volume ? volume->GetSimObjectID() : -1);
        }
    }
    return true;
}

double EMSource::GetFieldValue(const Coordinates* point, double time) {
    const Layout* placement = parent ? parent->GetLayout() : nullptr;
    const Coordinates* heading = placement && placement->array ? placement->array->direction : nullptr;
    const double delay = point && heading ? Dot(Vec3(*point), *heading) * (1 / speedOfLight) : 0;
    return signal.getValueAtTime(time, point, time - delay);
}

bool EMSource::setRadPattern(RadiationPattern* newPattern) {
    pattern = newPattern;
    return true;
}

bool EMSource::SetVolume(Volume* newVolume) {
    volume = newVolume;
    return true;
}

bool EMSource::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    return DrawSceneIcon(*this, icon, true, *record);
}

bool EMSource::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    SimObject::ToRenderData(records);
    return true;
}

bool EMSource::SetActions(int) {
    SetActionableName("EMSource");
    return true;
}

Action* EMSource::ReceiveAction(const std::string& action, eActionSource source, int key) {
    Action* found = ActionAble::ReceiveAction(action, source, key);
    if (action == "line" || action == "star6" || action == "square")
        radiation.ReceiveAction(action, source, key);
    return found;
}

bool EMSource::Print() {
    statusLog_p() << ">>>>>>>>bool EMSource::Print()\n";
    return radiation.Print();
}
