#include "engine/objects/Action.h"

#include "engine/base/NumberText.h"
#include "engine/objects/SimObject.h"

namespace {

constexpr std::string_view beginMarker = "actionBegin_";
constexpr std::string_view endMarker = "actionEnd";
constexpr char separator = '_';

using IdFields = std::array<int, 11>;

bool NamesRequest(eActionRequest request) {
    return request >= ACTREQ_RESIMULATE && request <= ACTREQ_REDRAW_3D;
}

} // namespace

Action::Action(SimObject* object, eActionType type, eActionSource source) {
    m_entry.type = type;
    m_entry.source = source;
    m_entry.object = object;
    m_entry.requests = {};
    if (object)
        m_entry.objectKey = object->GetRenderID();
    BuildIDString();
}

Action::Action(const Action& other) : ParvoBase(), m_entry(other.m_entry) {
    BuildIDString();
}

void Action::SetRequest(eActionRequest request, bool on) {
    if (NamesRequest(request))
        m_entry.requests[request - ACTREQ_RESIMULATE] = on;
}

bool Action::GetRequest(eActionRequest request) const {
    return NamesRequest(request) && m_entry.requests[request - ACTREQ_RESIMULATE];
}

bool Action::BuildIDString() {
    const Entry& entry = m_entry;
    const IdFields fields = {entry.type,        entry.source,      entry.objectKey,  entry.requests[0],
                             entry.requests[1], entry.requests[2], entry.visible,    entry.checked,
                             entry.valueIds[0], entry.valueIds[1], entry.valueIds[2]};
    m_idString = beginMarker;
    for (const int field : fields)
        m_idString += std::to_string(field) + separator;
    m_idString += endMarker;
    return true;
}

bool Action::FromIDString(const std::string& text) {
    if (!text.starts_with(beginMarker))
        return false;
    std::string_view rest = std::string_view(text).substr(beginMarker.size());
    IdFields fields;
    for (int& field : fields) {
        const std::size_t length = rest.find(separator);
        if (length == std::string_view::npos)
            return false;
        field = ParseInt(rest.substr(0, length));
        rest.remove_prefix(length + 1);
    }

    const auto [type, source, key, request2, request3, request4, visible, checked, value1, value2, value3] = fields;
    m_entry.type = static_cast<eActionType>(type);
    m_entry.source = static_cast<eActionSource>(source);
    m_entry.objectKey = key;
    m_entry.requests = {request2 != 0, request3 != 0, request4 != 0};
    m_entry.visible = visible != 0;
    m_entry.checked = checked != 0;
    m_entry.valueIds = {value1, value2, value3};
    return true;
}

Action* Action::RecursiveFind(int key, const std::string& idString) {
    if (m_entry.objectKey == key && m_idString == idString)
        return this;
    for (const auto& child : m_children) {
        if (Action* found = child->RecursiveFind(key, idString))
            return found;
    }
    return nullptr;
}
