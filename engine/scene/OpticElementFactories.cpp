// Adding walls, sources and test points, each after the template of the element's own parameters.

#include "engine/scene/OpticElement.h"

#include "engine/geometry/Layout.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/APIEvent.h"
#include "engine/scene/ParameterSetting.h"
#include "engine/scene/TestPointNames.h"
#include "engine/structures/Barrier.h"
#include "engine/surfaces/Volume.h"

namespace {

/// Makes it one of the objects that the user sees, edits and saves, and lets it build its children.
void Publish(SimObject& object) {
    object.SetUpdateQuickSet(true, false);
    object.SetShowInDataTree(true);
    object.renderLayout = false;
    object.setQuickSet(true);
    object.QuickSetToChildren(true);
}

} // namespace

void OpticElement::Place(SimObject& object, const Coordinates& position) {
    object.GetLayout()->setToCentre(position);
    object.GetLayout()->setQuickSet(true);
}

int OpticElement::ReceiveAPIEvent(const APIEvent* event) {
    if (!event)
        return noId;
    const Coordinates* first = event->points.empty() ? nullptr : &event->points.front();
    switch (event->kind) {
    case APIEVENT_NEWBARRIER:
        return NewBarrier(event->points);
    case APIEVENT_NEWSOURCE:
        return first ? NewEMSource(first) : 0;
    case APIEVENT_NEWTESTPOINT:
        return NewTestPoint(first);
    }
    return noId;
}

Barrier& OpticElement::StartBarrier(bool withOrientation) {
    // A wall is placed by its points, so it needs a layout only when something asks for one.
    auto made = std::make_unique<Barrier>();
    made->layoutOnDemand = true;
    Barrier& wall = *barriers.emplace_back(AddChild(std::move(made)));
    wall.Initialize();
    currentBarrier = &wall;
    // A building has thousands of walls with the same values, so they read them from here until one changes: the
    // template, the orientation (a wall drawn by hand stands as the element's walls do, whatever orientation the last
    // wall from outside had) and the looks, in one call so that the list grows once.
    static constexpr eParamName withOrientationNames[] = {
        PN_MED,         PN_BARBSE,    PN_BARHGT,    PN_THICKNESS,    PN_BARREFMDL, PN_BARREFSPAR, PN_BARREFALPAR,
        PN_BARTRNMDL,   PN_BARLOSMDL, PN_BARDIFMDL, PN_BARDIFANGDEP, PN_BARDIFEXP, PN_RAYGAP,     PN_DIFFANG,
        PN_ORIENTATION, PN_SHOW,      PN_WHOWAS,    PN_COLOR,        PN_BRGHT};
    static constexpr eParamName withoutOrientationNames[] = {
        PN_MED,         PN_BARBSE,    PN_BARHGT,    PN_THICKNESS, PN_BARREFMDL,    PN_BARREFSPAR,
        PN_BARREFALPAR, PN_BARTRNMDL, PN_BARLOSMDL, PN_BARDIFMDL, PN_BARDIFANGDEP, PN_BARDIFEXP,
        PN_RAYGAP,      PN_DIFFANG,   PN_SHOW,      PN_WHOWAS,    PN_COLOR,        PN_BRGHT};
    if (withOrientation)
        wall.InheritParameters(*this, withOrientationNames);
    else
        wall.InheritParameters(*this, withoutOrientationNames);
    // The table is most often as it stood for the wall before, which then gives this one what it gave that one.
    if (wallResponses && !wall.responses().TakeKept(*wallResponses, lastWallResponses)) {
        passLossValues(wallResponses.get(), &wall.responses(), &pieceValues);
        wall.responses().Keep(*wallResponses, lastWallResponses);
    }
    return wall;
}

int OpticElement::NewBarrier(const std::vector<Coordinates>& corners) {
    Barrier& wall = StartBarrier(true);
    wall.points.reserve(wall.points.size() + corners.size());
    for (const Coordinates& corner : corners)
        wall.AddPoint(corner);
    wall.SetUpdateQuickSet(true, false);
    wall.QuickSetToChildren(true);
    return wall.GetSimObjectID();
}

void OpticElement::ExpectBarriers(std::size_t count) {
    barriers.reserve(barriers.size() + count);
    if (Volume* open = Volume::Default())
        open->ExpectInterfaces(count);
}

bool OpticElement::processPointSet() {
    currentBarrier = nullptr;
    return true;
}

int OpticElement::NewEMSource(const Coordinates* position) {
    if (!position)
        return noId;
    EMSource& source = *sources.emplace_back(CreateChild<EMSource>());
    source.useTriRays = false;
    source.SetName("tx" + std::to_string(EMSource::sourceList().size()));
    Place(source, *position);
    source.ApplyTransformation(true);

    ApplySettings(source, {{PN_TYP, PV_SOURCE_POINT}, {PN_SIZ, 1}});
    const eParamNumber dimension = GetParameterValueOr(PN_TRACEDIM, NUM_DIM_2D);
    if (dimension == NUM_DIM_2D)
        ApplySettings(source, {{PN_ARRSHA, PV_LAYOUT_CIRCLE_EMPTY}, {PN_ANG, 180}});
    else if (dimension == NUM_DIM_3D)
        ApplySettings(source, {{PN_ARRSHA, PV_LAYOUT_CIRCLE_FULL}, {PN_ANG, 360}});
    PassParameters(*this, source,
                   {PN_SRCSIZ, PN_GAINTX, PN_RPATAX, PN_RAYGAP, PN_HPBWH, PN_HPBWV, PN_GAINMIN, PN_GAINROT, PN_GAINTLT,
                    PN_FREQ, PN_FREQBAND, PN_FREQCHAN, PN_PWRWATT, PN_TRLIM, PN_REFLIM, PN_TRANLIM});
    ApplySettings(source, {{PN_TRAT, 0}});
    PassParameters(*this, source,
                   {PN_RPFIL, PN_RPAT, PN_RPATAPP_SRC, PN_RPATAPP_TORAYS, PN_RENDRAD, PN_SCA, PN_RPATRES, PN_RPATCOLOR,
                    PN_TRACERENDERAS});
    Publish(source);
    return source.GetSimObjectID();
}

int OpticElement::NewTestPoint(const Coordinates* position) {
    if (!position)
        return noId;
    static TestPointNames names;
    const std::string pointName = names.NextFree();

    // Reserved as the point is made, before it is initialised, which gives it its layout as a child: so the list of
    // children grows once and not at the centre and again at the layout. Its values are lent to it, and are no
    // children.
    constexpr std::size_t layoutChild = 1;
    auto made = std::make_unique<TestPoint>(layoutChild);
    // Placed just below, which builds its placement anew.
    made->placedByMaker = true;
    TestPoint& point = *testPoints.emplace_back(AddChild(std::move(made)));
    point.Initialize();
    point.startPoint.Copy(*position);
    Place(point, *position);
    point.SetName(pointName);
    testPointValues.Give(point, *this);
    point.ReadParameters();
    // Placed above, and moved in no way since. Placing its children takes the centre too.
    point.ApplyBuiltTransformation(true);
    Publish(point);

    names.Given();
    return point.GetSimObjectID();
}

void OpticElement::passLossValues(const FreqResponseArray* from, FreqResponseArray* to, SharedValues* shared) {
    if (!from || !to || from == to)
        return;
    to->reserve(to->size() + from->size());
    for (const auto& response : *from) {
        Parameter* frequency = response->GetParameterp(PN_FREQ);
        static constexpr eParamName losses[] = {PN_REFLOSS, PN_TRANSLOSS, PN_VOLLOSS};
        FreqResponse* target = nullptr;
        if (frequency)
            target = shared ? to->getResponse(frequency, *shared, std::size(losses)) : to->getResponse(frequency, true);
        if (target)
            target->InheritParameters(*response, losses);
    }
}
