#include "engine/evaluation/ProcessInfo.h"

#include <algorithm>
#include <cstring>

namespace {

bool StoreIfItFits(std::string& field, const char* text, std::size_t maxLength) {
    if (!text || *text == '\0' || std::strlen(text) > maxLength)
        return false;
    field = text;
    return true;
}

/// The entries are taken by value, since they may be the set itself.
template <class T>
void Append(ProcessInfoSet<T>& set, ProcessInfoSet<T> entries) {
    set.insert(set.end(), entries.begin(), entries.end());
}

} // namespace

bool ProcessInfo::SetIP(const char* address) {
    return StoreIfItFits(m_ip, address, maxIpLength);
}

bool ProcessInfo::Duplicate(const ProcessInfo* other) {
    if (!other || !other->GetIP())
        return false;
    *this = *other;
    return true;
}

ProcessInfo* ProcessInfo::GetProcessInVector(const ProcessInfo* probe, const std::vector<ProcessInfo*>& records) {
    if (!probe || !probe->GetIP())
        return nullptr;
    const auto found = std::ranges::find_if(records, [probe](const ProcessInfo* record) {
        return record->m_ip == probe->m_ip && record->m_port == probe->m_port &&
               record->m_processId == probe->m_processId;
    });
    return found == records.end() ? nullptr : *found;
}

bool ServerInfo::SetStatus(int status) {
    if (status < firstStatus || status > lastStatus)
        return false;
    m_status = status;
    return true;
}

bool ServerInfo::Duplicate(const ServerInfo* other) {
    if (!ProcessInfo::Duplicate(other))
        return false;
    SetChargeRate(other->m_chargeRate);
    return SetStatus(other->m_status);
}

bool DispatcherInfo::Duplicate(const DispatcherInfo* other) {
    if (!ProcessInfo::Duplicate(other))
        return false;
    Append(clients, other->clients);
    Append(dispatchers, other->dispatchers);
    Append(servers, other->servers);
    return true;
}

bool ClientGuiInfo::SetName(const char* name) {
    return StoreIfItFits(m_name, name, maxNameLength);
}
