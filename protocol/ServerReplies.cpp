#include "protocol/ServerReplies.h"

#include "protocol/ClientServerMessage.h"

#include <variant>

namespace {

struct ReplyKind {
    eMsg code;
    const char* name;
    std::variant<std::string ServerReplies::*, std::vector<std::string> ServerReplies::*,
                 std::vector<AccessPointOption> ServerReplies::*, std::vector<AntennaOption> ServerReplies::*>
        field;
};

constexpr ReplyKind replyKinds[] = {
    {MSG_VERSION, "MSG_VERSION", &ServerReplies::libVersion},
    {MSG_MATERIALNAMES, "MSG_MATERIALNAMES", &ServerReplies::materialNameList},
    {MSG_MATERIALDESC, "MSG_MATERIALDESC", &ServerReplies::materialDescriptionList},
    {MSG_APNAMES, "MSG_APNAMES", &ServerReplies::apNameList},
    {MSG_APDESC, "MSG_APDESC", &ServerReplies::apDescriptionList},
    {MSG_APDETAILS, "MSG_APDETAILS", &ServerReplies::apOptions},
    {MSG_ANTNAMES, "MSG_ANTNAMES", &ServerReplies::antennaNameList},
    {MSG_ANTDESC, "MSG_ANTDESC", &ServerReplies::antennaDescriptionList},
    {MSG_ANTDETAILS, "MSG_ANTDETAILS", &ServerReplies::antennaOptions},
    {MSG_DATALOCATION, "MSG_DATALOCATION", &ServerReplies::dataLocation},
    {MSG_ERRORLOG, "MSG_ERRORLOG", &ServerReplies::errorList},
    {MSG_LASTERROR, "MSG_LASTERROR", &ServerReplies::lastError},
};

} // namespace

std::vector<eMsg> ServerReplies::Codes() {
    std::vector<eMsg> codes;
    for (const ReplyKind& kind : replyKinds) {
        codes.push_back(kind.code);
    }
    return codes;
}

void ServerReplies::Store(const ClientServerMessage& reply) {
    for (const ReplyKind& kind : replyKinds) {
        if (!reply.TestMsg(kind.code)) {
            continue;
        }
        std::visit([&](auto field) { reply.GetMsg(this->*field); }, kind.field);
        Log::log(OUTPUT_DEBUG) << "LibClient::ProcessMessage() - got reply - " << kind.name << "\n"
                               << (kind.code == MSG_VERSION ? "server version = " + libVersion + "\n" : "");
    }
}
