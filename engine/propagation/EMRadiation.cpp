#include "engine/propagation/EMRadiation.h"

#include "engine/propagation/Beam.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/HandDown.h"
#include "engine/propagation/RayLayout.h"

namespace {

using enum HandDownAs;
constexpr HandDownRule beamSettings[] = {
    {PN_TYP, Keyword},       {PN_ARRSHA, Keyword},        {PN_SIZ, Number},        {PN_ANG, Number},
    {PN_CNT, Count},         {PN_RAYGAP, Unchanged},      {PN_ARMS, Count},        {PN_LMDA, Number},
    {PN_PWRWATT, Quantity},  {PN_GAINTX, Quantity},       {PN_HPBWH, Unchanged},   {PN_HPBWV, Unchanged},
    {PN_GAINMIN, Unchanged}, {PN_GAINROT, Unchanged},     {PN_GAINTLT, Unchanged}, {PN_TRLIM, Count},
    {PN_REFLIM, Count},      {PN_TRANLIM, Count},         {PN_TRAT, Number},       {PN_RPAT, Keyword},
    {PN_RPFIL, Text},        {PN_RPATRES, HiddenKeyword}, {PN_SRCSIZ, Number},     {PN_RPATAX, Keyword},
    {PN_RENDRAD, Keyword},
};

std::map<int, EMRadiation*>& Registry() {
    static auto* const records = new std::map<int, EMRadiation*>; // outlives objects of static lifetime
    return *records;
}

int Register(EMRadiation* record) {
    static int nextRadID = 0;
    Registry()[nextRadID] = record;
    return nextRadID++;
}

/// The rays of a beam as pairs of line ends.
std::vector<CoordQUICK> LineEnds(const BeamQUICK& beam, bool onlySuccessful) {
    std::vector<CoordQUICK> ends;
    for (const Ray* ray : *beam.GetRaysVecp()) {
        if (onlySuccessful && !ray->raySuccess)
            continue;
        ends.push_back(ray->origin.Quick());
        if (const std::vector<CoordQUICK>* progress = ray->ProgressPoints()) {
            for (const CoordQUICK& point : *progress)
                ends.insert(ends.end(), 2, point);
        }
        ends.push_back(onlySuccessful && ray->successDist > 0 ? ray->PointAt(ray->successDist) : ray->End().Quick());
        ParvoBase::statusLog_p() << "add point1 to render data: "
                                 << "add point2 to render data: ";
    }
    return ends;
}

std::unique_ptr<ObjectRenderData> RayRecord(const std::vector<CoordQUICK>& ends, int renderId) {
    auto record = std::make_unique<ObjectRenderData>();
    record->InitQuickLoadPoints(static_cast<int>(ends.size()), 3, 3, 0);
    for (int vertex = 0; const CoordQUICK& end : ends)
        record->QuickSetCoord(vertex++, end.x, end.y, end.z);
    record->QuickSetAllColors(0.9F, 0, 0);
    record->SetType(RenderType::Lines);
    record->SetSimRenderID(renderId);
    record->renderGroup = RenderGroup::Rays;
    return record;
}

} // namespace

EMRadiation::EMRadiation() : radId(Register(this)) {
    objTypeStr = "EMRadiation";
    renderWithParent = true;
    hasLayout = true;
}

EMRadiation::EMRadiation(const EMRadiation& other)
    : Component(other), radId(Register(this)), rayOrigin(other.rayOrigin), useTestRays(other.useTestRays),
      useTriRays(other.useTriRays), volume(other.volume) {}

EMRadiation::~EMRadiation() {
    DeleteWorkingBeams();
    Registry().erase(radId);
}

const std::map<int, EMRadiation*>& EMRadiation::radMap() {
    return Registry();
}

EMRadiation* EMRadiation::getRadId(int id) {
    const auto found = Registry().find(id);
    return found == Registry().end() ? nullptr : found->second;
}

void EMRadiation::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(beams);
}

void EMRadiation::DeleteWorkingBeams() {
    for (std::span left(beamIds); !left.empty(); left = left.subspan(1)) {
        PrefetchBeams(left.subspan(1));
        DELETEBEAM(left.front());
    }
    beamIds.clear();
}

bool EMRadiation::Empty() {
    Component::Empty();
    DeleteWorkingBeams();
    return true;
}

bool EMRadiation::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    LoadVectorFromMap(&beams, "Beam");
    return true;
}

bool EMRadiation::Copy(const EMRadiation* other) {
    Initialize();
    if (double ratio = 0; other->GetParameterValue(PN_TRAT, ratio))
        SetQuickParameterValue(PN_TRAT, ratio, PU_NON, PM_ONE);
    for (int remaining = other->GetBeamsCount(); remaining > 0; --remaining)
        beams.push_back(CreateChild<Beam>());
    for (const BeamQUICK* original : other->GetWorkingBeams()) {
        auto* copy = new BeamQUICK;
        AddBeamRaysp(copy);
        copy->Copy(*original);
    }
    return SetVolume(other->volume);
}

bool EMRadiation::QuickSetToChildren(bool) {
    useTestRays = GetParameterValueOr(PN_TRAT, 0.0) > 0;
    Beam* description = beams.emplace_back(CreateChild<Beam>());
    HandDown(*this, *description, beamSettings);
    description->QuickSetToChildren(true);
    return true;
}

bool EMRadiation::InitializeLayout() {
    return beams.emplace_back(CreateChild<Beam>())->InitializeLayout();
}

bool EMRadiation::LoadFromRayLayouts() {
    statusLog_p() << "bool EMRadiation::LoadFromRayLayouts() - start\n";
    DeleteWorkingBeams();
    for (Beam* description : beams) {
        const LogIndent indent(statusLog_p());
        statusLog_p() << "bool EMRadiation::LoadFromRayLayouts() .. beam\n";
        description->useTriRays = useTriRays;
        description->SetRadiationPattern(pattern);
        auto* beam = new BeamQUICK;
        AddBeamRaysp(beam);
        description->LoadRaysFromLayout(beam);
        beam->volume = volume;
        beam->sourceName = sourceName;
    }
    statusLog_p() << "bool EMRadiation::LoadFromRayLayouts() - end\n";
    return true;
}

bool EMRadiation::setRadPattern(RadiationPattern* newPattern) {
    pattern = newPattern;
    return true;
}

bool EMRadiation::GetDirection(Direction& direction) const {
    CoordQUICK sum(3);
    for (const Beam* description : beams) {
        const RayLayout* rayLayout = description->GetRayLayoutp();
        if (const Direction* own = rayLayout ? rayLayout->GetDirection() : nullptr)
            sum += *own;
    }
    return direction.Copy(sum);
}

bool EMRadiation::AddBeamRaysp(BeamQUICK* beam) {
    ListBeam(beam->beamId);
    return true;
}

std::vector<BeamQUICK*> EMRadiation::GetWorkingBeams() const {
    std::vector<BeamQUICK*> found;
    for (const int id : beamIds) {
        if (BeamQUICK* beam = GETBEAM(id))
            found.push_back(beam);
    }
    return found;
}

int EMRadiation::GetRayCount() const {
    int count = 0;
    for (const BeamQUICK* beam : GetWorkingBeams())
        count += beam->GetRaysCount();
    return count;
}

int EMRadiation::GetTestRayCount() const {
    int count = 0;
    for (const BeamQUICK* beam : GetWorkingBeams())
        count += beam->GetTestRaysCount();
    return count;
}

bool EMRadiation::SetVolume(Volume* newVolume) {
    volume = newVolume;
    for (BeamQUICK* beam : GetWorkingBeams())
        beam->SetVolume(volume);
    return true;
}

bool EMRadiation::setRayOrigin(bool on) {
    rayOrigin = hasLayout = on;
    return true;
}

bool EMRadiation::ToRenderData(ObjectRenderList* records) {
    statusLog_p() << "EMRadiation::ToRenderData(std::vector<ObjectRenderData *> *)\n";
    const eParamValue mode = GetParameterValueOr(PN_TRACERENDERAS, PV_RENDER_ALL_RAYS);
    if (mode == PV_RENDER_ALL_RAYS || mode == PV_RENDER_SUCCESS_PATH) {
        for (const BeamQUICK* beam : GetWorkingBeams()) {
            const std::vector<CoordQUICK> ends = LineEnds(*beam, mode == PV_RENDER_SUCCESS_PATH);
            if (!ends.empty())
                records->push_back(RayRecord(ends, renderId));
        }
    }
    SimObject::ToRenderData(records);
    return true;
}

bool EMRadiation::SetActions(int) {
    SetActionableName("EMRadiation");
    return true;
}

Action* EMRadiation::ReceiveAction(const std::string& action, eActionSource source, int key) {
    return ActionAble::ReceiveAction(action, source, key);
}

bool EMRadiation::Print() {
    statusLog_p() << "bool EMRadiation::Print()\n";
    for (Beam* description : beams)
        description->Print();
    return Component::Print();
}
