#include "app/collection/linux/Nl80211.h"

#include <linux/nl80211.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <poll.h>

#include <cerrno>

Attributes::Attributes(nlattr* first, int length) {
    for (nlattr* attribute = first; nla_ok(attribute, length); attribute = nla_next(attribute, &length))
        m_attributes[nla_type(attribute)] = attribute;
}

QByteArray Attributes::Bytes(int type) const {
    if (!Has(type))
        return {};
    const nlattr* attribute = m_attributes.at(type);
    return {static_cast<const char*>(nla_data(attribute)), nla_len(attribute)};
}

Attributes Attributes::Nested(int type) const {
    if (!Has(type))
        return {};
    const nlattr* attribute = m_attributes.at(type);
    return {static_cast<nlattr*>(nla_data(attribute)), nla_len(attribute)};
}

std::vector<Attributes> Attributes::List(int type) const {
    const Attributes list = Nested(type);
    std::vector<Attributes> members;
    for (const auto& [number, attribute] : list.m_attributes)
        members.push_back(list.Nested(number));
    return members;
}

struct Nl80211::Reception {
    const Handler& handle;
    std::optional<int> result = {}; ///< set once the kernel has finished answering

    static int OnMessage(nl_msg* message, void* self) {
        const auto* header = static_cast<genlmsghdr*>(nlmsg_data(nlmsg_hdr(message)));
        if (const Handler& handle = static_cast<Reception*>(self)->handle)
            handle(header->cmd, Attributes(genlmsg_attrdata(header, 0), genlmsg_attrlen(header, 0)));
        return NL_OK;
    }
    static int OnEnd(nl_msg* message, void* self) {
        // The end of a dump, like an acknowledgement, begins with a negated errno value.
        const nlmsghdr* header = nlmsg_hdr(message);
        int error = 0;
        if (nlmsg_datalen(header) >= static_cast<int>(sizeof error))
            std::memcpy(&error, nlmsg_data(header), sizeof error);
        static_cast<Reception*>(self)->result = -error;
        return NL_STOP;
    }
    static int OnError(sockaddr_nl*, nlmsgerr* error, void* self) {
        static_cast<Reception*>(self)->result = -error->error;
        return NL_STOP;
    }
};

std::unique_ptr<Nl80211> Nl80211::Open() {
    std::unique_ptr<Nl80211> link(new Nl80211);
    link->m_socket = nl_socket_alloc();
    if (!link->m_socket || genl_connect(link->m_socket) < 0)
        return nullptr;
    link->m_family = genl_ctrl_resolve(link->m_socket, NL80211_GENL_NAME);
    return link->m_family < 0 ? nullptr : std::move(link);
}

std::unique_ptr<Nl80211> Nl80211::OpenForScanEvents() {
    std::unique_ptr<Nl80211> link = Open();
    if (!link)
        return nullptr;
    const int group = genl_ctrl_resolve_grp(link->m_socket, NL80211_GENL_NAME, NL80211_MULTICAST_GROUP_SCAN);
    if (group < 0 || nl_socket_add_membership(link->m_socket, group) < 0)
        return nullptr;
    nl_socket_disable_seq_check(link->m_socket);
    return link;
}

Nl80211::~Nl80211() {
    nl_socket_free(m_socket);
}

int Nl80211::Receive(Reception& reception) {
    nl_socket_modify_cb(m_socket, NL_CB_VALID, NL_CB_CUSTOM, &Reception::OnMessage, &reception);
    nl_socket_modify_cb(m_socket, NL_CB_FINISH, NL_CB_CUSTOM, &Reception::OnEnd, &reception);
    nl_socket_modify_cb(m_socket, NL_CB_ACK, NL_CB_CUSTOM, &Reception::OnEnd, &reception);
    nl_socket_modify_err_cb(m_socket, NL_CB_CUSTOM, &Reception::OnError, &reception);
    return nl_recvmsgs_default(m_socket);
}

int Nl80211::Request(int command, int flags, int interfaceIndex, const Handler& handle, const Filler& fill) {
    const std::unique_ptr<nl_msg, decltype(&nlmsg_free)> message(nlmsg_alloc(), nlmsg_free);
    if (!message || !genlmsg_put(message.get(), NL_AUTO_PORT, NL_AUTO_SEQ, m_family, 0, flags, command, 0))
        return ENOMEM;
    if (interfaceIndex)
        nla_put_u32(message.get(), NL80211_ATTR_IFINDEX, interfaceIndex);
    if (fill)
        fill(message.get());
    if (nl_send_auto(m_socket, message.get()) < 0)
        return EIO;

    Reception reception{handle};
    while (!reception.result) {
        const int outcome = Receive(reception);
        // A list that changed while it was being read has been read to its end all the same.
        if (outcome == -NLE_DUMP_INTR)
            break;
        if (outcome < 0 && !reception.result)
            return EIO;
    }
    return reception.result.value_or(0);
}

bool Nl80211::ReceiveEvents(int waitMs, const Handler& handle) {
    pollfd readable{nl_socket_get_fd(m_socket), POLLIN, 0};
    if (poll(&readable, 1, waitMs) <= 0)
        return false;
    Reception reception{handle};
    Receive(reception);
    return true;
}
