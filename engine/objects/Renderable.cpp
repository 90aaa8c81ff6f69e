#include "engine/objects/Renderable.h"

#include "engine/base/Element.h"
#include "engine/base/ShortLock.h"
#include "engine/objects/IdTable.h"
#include "engine/objects/ObjectRenderData.h"

#include <mutex>

namespace {

constexpr int noRenderId = -1;

struct RenderIds {
    /// The search starts at the id issued last, so that one alone is issued again once it is free.
    int TakeFree() {
        nextRenderObjectID = RenderObjectIDSet.FirstFree(nextRenderObjectID);
        return Take(nextRenderObjectID);
    }

    int Take(int id) {
        RenderObjectIDSet.Insert(id, this);
        return id;
    }

    /// Held only about the table, never twice by one thread: every object takes it as it is made and as it goes.
    ShortLock rendableLock;
    IdTable<RenderIds> RenderObjectIDSet; ///< Used as a set: copies share an id, so it has no single holder.
    int nextRenderObjectID = 0;
};

RenderIds& Ids() {
    static auto* const ids = new RenderIds;
    return *ids;
}

} // namespace

Renderable::Renderable(const Renderable& other)
    : ParvoBase(), willRender(other.willRender), highlighted(other.highlighted), filled(other.filled),
      renderId(other.renderId), pointThickness(other.pointThickness), lineThickness(other.lineThickness) {}

Renderable::~Renderable() {
    if (trackingObject == this)
        trackingObject = nullptr;
    if (selectedObject == this)
        selectedObject = nullptr;
    if (renderId == noRenderId)
        return;
    RenderIds& ids = Ids();
    const std::lock_guard lock(ids.rendableLock);
    ids.RenderObjectIDSet.Erase(renderId);
}

bool Renderable::Initialize() {
    {
        // Found once: every object of a scene comes here as it is made.
        RenderIds& ids = Ids();
        const std::lock_guard lock(ids.rendableLock);
        if (renderId != noRenderId && ids.RenderObjectIDSet.Find(renderId))
            return false;
        renderId = ids.TakeFree();
    }
    willRender = true;
    highlighted = false;
    pointThickness = 1.0F;
    lineThickness = 1.0F;
    filled = false;
    return true;
}

bool Renderable::FromXml(CElement* element) {
    const CElement* settings = element->findElementp(settingsTag);
    if (!settings)
        return false;

    bool complete = true;
    const auto load = [&](eAttrNameId id, auto& value) {
        const Attribute* attribute = settings->findAttributep(id);
        complete = attribute && attribute->get(value) && complete;
    };
    int wantedId = renderId;
    load(A_WILREND, willRender);
    load(A_RENDID, wantedId);
    load(A_HILIGHT, highlighted);
    load(A_PNTTHICK, pointThickness);
    load(A_LINTHICK, lineThickness);
    load(A_FILL, filled);

    const std::lock_guard lock(Ids().rendableLock);
    const int earlierId = renderId;
    renderId = wantedId < 0 || Ids().RenderObjectIDSet.Find(wantedId) ? Ids().TakeFree() : Ids().Take(wantedId);
    if (earlierId != renderId)
        Ids().RenderObjectIDSet.Erase(earlierId);
    return complete;
}

bool Renderable::ToRenderData(ObjectRenderData* record) {
    record->SetWillRender(willRender);
    record->SetHighlighted(highlighted);
    record->SetSimRenderID(renderId);
    record->SetLineThickness(lineThickness);
    record->SetPointThickness(pointThickness);
    record->SetFilled(filled);
    return true;
}

bool Renderable::ReceiveTrackEvent(TrackEvent*) {
    return false;
}

bool Renderable::ReceivePressEvent(TrackEvent*) {
    statusLog_p() << "Renderable::ReceivePressEvent() .. \n";
    return false;
}

bool Renderable::ReceiveReleaseEvent(TrackEvent*) {
    statusLog_p() << "Renderable::ReceiveReleaseEvent() .. \n";
    return false;
}

bool Renderable::Print() {
    Logging& log = statusLog_p();
    log << "bool Renderable::Print()\n";
    const LogIndent indent(log);
    log << "WillRender = " << willRender << "\n";
    log << "RenderID = " << renderId << "\n";
    log << "HighLighted = " << highlighted << "\n";
    log << "PointThickness = " << pointThickness << "\n";
    log << "LineThickness = " << lineThickness << "\n";
    log << "Filled = " << filled << "\n";
    return true;
}

void Renderable::ClearRenderIDs() {
    const std::lock_guard lock(Ids().rendableLock);
    Ids().RenderObjectIDSet.Clear();
}

void Renderable::ClearTracking() {
    targetLine.reset();
    targetPlane.reset();
    trackingObject = nullptr;
    trackingPoint = nullptr;
}
