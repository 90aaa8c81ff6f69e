#pragma once

#include "protocol/CatalogueOptions.h"
#include "protocol/Log.h"
#include "protocol/MessageCodes.h"
#include "protocol/SystemRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}
struct PrintingCrew;

/// One message between client and server: a type, a code and a payload, with its XML text.
/// Setters and getters return true unless stated.
class ClientServerMessage {
public:
    ClientServerMessage() = default;
    ClientServerMessage(eMsgType messageType, eMsg code) : type(messageType), msg(code) {}
    virtual ~ClientServerMessage() = default;
    ClientServerMessage(const ClientServerMessage&) = delete;
    ClientServerMessage& operator=(const ClientServerMessage&) = delete;

    bool Reset();

    bool SetType(eMsgType messageType);
    bool SetMsg(eMsg code);
    bool SetMsg(const std::string& text);
    bool SetMsg(const char* text);
    bool SetMsg(bool flag);
    bool SetMsg(const std::vector<std::string>& texts);
    bool SetMsg(const std::vector<AccessPointOption>& options);
    bool SetMsg(const std::vector<AntennaOption>& options);
    /// The message frees the system later, unless it is held.
    bool SetMsg(e_System_* system);

    eMsgType Type() const { return type; }
    eMsg Code() const { return msg; }
    bool GetType(eMsgType& messageType) const;
    bool GetMsg(eMsg& code) const;
    bool GetMsg(std::string& text) const;
    /// False, with `flag` unchanged, unless the text is "true" or "false".
    bool GetMsg(bool& flag) const;
    bool GetMsg(std::vector<std::string>& texts) const;
    /// Appends to `options`.
    bool GetMsg(std::vector<AccessPointOption>& options) const;
    bool GetMsg(std::vector<AntennaOption>& options) const;
    /// Hands the system over to the caller. False, with an error line, when there is none.
    bool GetMsg(e_System_** system);
    /// The same with ownership in the type; null when there is none.
    SystemPtr TakeSystem();

    bool TestType(eMsgType messageType) const { return type == messageType; }
    bool TestMsg(eMsg code) const { return msg == code; }
    bool TestMsg(const std::string& text) const { return msgString == text; }

    bool PrintString(eOutputLevel level, const char* title) const;
    bool PrintStrings(eOutputLevel level, const char* title) const;

    /// A crew, where there is one, prints parts of a system's long lists at once.
    bool ToString(std::string& text, const PrintingCrew* crew = nullptr) const;
    /// Takes over what the text holds and keeps the rest; list items are appended. False, with the message unchanged,
    /// when the text is not XML. A text nested too deeply to be read whole gives false too, but its type, code and
    /// string are taken, so that a system the server cannot read is still answered.
    bool FromString(std::string_view text);
    /// The same, reading the text in place: the caller gives it up.
    bool FromString(std::string&& text);
    bool FromString(const char* text) { return FromString(std::string_view(text)); }
    /// The same through TinyXML-2's document, whatever the text: FromString reads what is plain without one.
    bool FromDocument(std::string_view text);

    /// The port of the connection on which a client received the message. Never sent.
    int serverPort = -1;

private:
    // With TinyXML-2's printer or a plain one.
    template <typename Printer>
    void Write(Printer& printer, const PrintingCrew* crew = nullptr) const;
    // Of a TinyXML-2 element or a plain one.
    template <typename Element>
    void ReadHead(Element* root);
    template <typename Element>
    void Read(Element* root);

    eMsgType type = MSGTYPE_NONE;
    eMsg msg = MSG_NONE;
    std::string msgString;
    std::vector<std::string> msgStringList;
    SystemPtr msgSystem;
};
