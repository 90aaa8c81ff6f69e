#include "engine/evaluation/CommTask.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include <unistd.h>

CommTask::CommTask() {
    m_header.processId = getpid();
}

std::uint32_t CommTask::Now() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

bool CommTask::Endpoint::Set(std::string_view newAddress, int newPort) {
    if (newAddress.size() > maxAddressLength)
        return false;
    address = {};
    std::ranges::copy(newAddress, address.begin());
    port = newPort;
    return true;
}

void CommTask::Endpoint::Get(std::string& addressOut, int& portOut) const {
    // A received address need not be terminated.
    addressOut.assign(address.data(), strnlen(address.data(), maxAddressLength));
    portOut = port;
}

void CommTask::SetTaskTypeContentDirection(eTaskMsgType type, eMsgContent content, eMsgDirection direction) {
    m_header.type = type;
    m_header.content = content;
    m_header.direction = direction;
}

void CommTask::GetTaskTypeContentDirection(eTaskMsgType& type, eMsgContent& content, eMsgDirection& direction) const {
    type = m_header.type;
    content = m_header.content;
    direction = m_header.direction;
}

void CommTask::SetContentMessage(std::span<const char> content) {
    m_content = content;
    m_header.contentLength = static_cast<std::int32_t>(content.size());
}

std::vector<char> CommTask::ToFullMessage() const {
    std::vector<char> message(headerSize + m_content.size());
    std::memcpy(message.data(), &m_header, headerSize);
    std::ranges::copy(m_content, message.begin() + headerSize);
    return message;
}

bool CommTask::FromFullMessage(std::span<const char> message) {
    if (message.size() < headerSize)
        return false;
    Header header;
    std::memcpy(&header, message.data(), headerSize);
    const auto contentLength = static_cast<std::size_t>(header.contentLength);
    if (header.contentLength < 0 || contentLength > message.size() - headerSize)
        return false;
    m_header = header;
    m_content = message.subspan(headerSize, contentLength);
    return true;
}
