#pragma once

#include <QByteArray>

#include <netlink/attr.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct nl_msg;
struct nl_sock;

/// The attributes of a netlink message, or those nested in one. Valid only while the message is being handled.
class Attributes {
public:
    Attributes() = default;
    Attributes(nlattr* first, int length);

    bool Has(int type) const { return m_attributes.contains(type); }
    QByteArray Bytes(int type) const;
    /// Nothing when the attribute is absent or too short.
    template <class Number>
    std::optional<Number> Get(int type) const {
        const QByteArray bytes = Bytes(type);
        if (bytes.size() < static_cast<int>(sizeof(Number)))
            return {};
        Number number;
        std::memcpy(&number, bytes.constData(), sizeof number);
        return number;
    }
    Attributes Nested(int type) const;
    /// The members of a nested list, each of them nested attributes.
    std::vector<Attributes> List(int type) const;

private:
    std::map<int, nlattr*> m_attributes;
};

/// A socket to the kernel's Wi-Fi layer.
class Nl80211 {
public:
    using Handler = std::function<void(int command, const Attributes&)>;
    using Filler = std::function<void(nl_msg*)>;

    /// Null on a kernel without Wi-Fi support.
    static std::unique_ptr<Nl80211> Open();
    /// A socket that receives the events of scans, and is not used for requests.
    static std::unique_ptr<Nl80211> OpenForScanEvents();
    ~Nl80211();

    /// Sends a command about an interface (0 for none) and hands each answer to `handle`. Returns 0 or an errno value.
    int Request(int command, int flags, int interfaceIndex, const Handler& handle = {}, const Filler& fill = {});
    /// Waits that long at most for events, and handles those that have come. False when there were none.
    bool ReceiveEvents(int waitMs, const Handler& handle);

private:
    Nl80211() = default;
    struct Reception;
    int Receive(Reception& reception);

    nl_sock* m_socket = nullptr;
    int m_family = 0;
};
