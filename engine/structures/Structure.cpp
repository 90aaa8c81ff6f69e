#include "engine/structures/Structure.h"

#include "engine/geometry/PointList.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/HeldObjects.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>

Structure::Structure() : Structure("Component") {}

Structure::Structure(StaticText typeName) : Component(typeName) {
    hasLayout = true;
    renderWithParent = true;
    setQuickSet(true);
}

Structure::Structure(const Structure& other)
    : Component(other), FreqResponseArray(), reflect(other.reflect), transmit(other.transmit),
      reflectRatio(other.reflectRatio), transmitRatio(other.transmitRatio) {}

Structure::~Structure() {
    RemovePieces();
}

void Structure::RemovePieces() {
    // Faces before the volumes that they bound, and bands before their guides. A piece without a parent is one that
    // the element is deleting right now, along with this structure.
    while (!m_pieces.empty()) {
        SimObject* piece = m_pieces.back().Alive();
        m_pieces.pop_back();
        if (piece && piece->GetParent())
            piece->GetParent()->RemoveChild(piece, true);
    }
}

template <class T>
std::vector<T*> Structure::Pieces() const {
    std::vector<T*> found;
    for (const Piece& piece : m_pieces) {
        if (auto* object = dynamic_cast<T*>(piece.Alive()))
            found.push_back(object);
    }
    return found;
}

std::vector<Interface*> Structure::interfaces() const {
    return Pieces<Interface>();
}

std::vector<Volume*> Structure::volumes() const {
    return Pieces<Volume>();
}

bool Structure::HasLostPieces() const {
    return !std::ranges::all_of(m_pieces, &Piece::Alive);
}

bool Structure::QuickSetToChildren(bool rebuild) {
    if (!rebuild)
        return true;
    RemovePieces();
    if (auto* owner = dynamic_cast<OpticElement*>(parent))
        Build(*owner);
    return true;
}

bool Structure::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    LoadPoints();
    LoadResponses(*this);
    return QuickSetToChildren(true);
}

bool Structure::Print() {
    statusLog_p() << "bool " << objTypeStr << "::Print()\n";
    return Component::Print();
}

bool Structure::SetActions(int) {
    SetActionableName(objTypeStr.String());
    return true;
}

bool Structure::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    record->renderGroup = RenderGroup::Structures;
    const eParamValue orientation = GetParameterValueOr(PN_ORIENTATION, PV_ORIENTATION_VERTICAL);
    if (orientation == PV_ORIENTATION_VERTICAL)
        DrawUpright(*record);
    else if (orientation == PV_ORIENTATION_HORIZONTAL)
        DrawSlab(*record);
    record->SetSimRenderID(renderId);
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}

bool Structure::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    return SimObject::ToRenderData(records);
}

bool Structure::ToXml(CElement* element, bool compact) {
    for (Parameter* parameter : GetParameters()) {
        if (isQuickSet && !parameter->getQuickSet())
            AddQuickParameter(parameter);
    }
    LentChildren saved(*this);
    LendForSaving(saved);
    saved.Lend(responses());
    return Component::ToXml(element, compact);
}

float Structure::SlabGrey() const {
    const eParamNumber brightness = GetParameterValueOr(PN_BRGHT, NUM_TENTHS_0_5);
    const bool inTenths = brightness >= NUM_TENTHS_0 && brightness <= NUM_TENTHS_1;
    return static_cast<float>(0.5 * (inTenths ? Parameter::paramNumValues(brightness) : 1.0));
}

void Structure::SetSlabVertices(ObjectRenderData& record, const std::vector<SlabVertex>& vertices) const {
    const int vertexCount = static_cast<int>(vertices.size());
    record.InitQuickLoadPoints(vertexCount, floatsPerVector, floatsPerVector, floatsPerVector);
    record.InitRenderIndices(vertexCount, true);
    for (int i = 0; i < vertexCount; ++i) {
        const auto& [position, normal] = vertices[i];
        record.QuickSetCoord(i, position.x, position.y, position.z);
        record.QuickSetNormal(i, static_cast<float>(normal.x), static_cast<float>(normal.y),
                              static_cast<float>(normal.z));
    }
    const float grey = SlabGrey();
    record.QuickSetAllColors(grey, grey, grey);
}

Action* Structure::ReceiveAction(const std::string& action, eActionSource source, int key) {
    return ActionAble::ReceiveAction(action, source, key);
}
