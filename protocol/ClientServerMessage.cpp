#include "protocol/ClientServerMessage.h"

#include "protocol/PlainXml.h"
#include "protocol/SystemMessageReader.h"
#include "protocol/SystemXml.h"
#include "protocol/XmlReferences.h"

#include <tinyxml2.h>

#include <algorithm>
#include <type_traits>

using tinyxml2::XMLElement;

namespace {

// Literals, which a plain element's name is compared with as a whole.
constexpr char listName[] = "stringList";
constexpr char itemName[] = "string";
constexpr const char* printIndent = "________";

template <typename Option>
std::vector<std::string> OptionTexts(const std::vector<Option>& options) {
    std::vector<std::string> texts;
    for (const Option& option : options) {
        ObjToString(&option, texts.emplace_back());
    }
    return texts;
}

template <typename Option>
void AppendOptions(const std::vector<std::string>& texts, std::vector<Option>& options) {
    for (const std::string& text : texts) {
        ObjFromString(&options.emplace_back(), text);
    }
}

} // namespace

bool ClientServerMessage::Reset() {
    type = MSGTYPE_NONE;
    msg = MSG_NONE;
    msgString.clear();
    msgStringList.clear();
    msgSystem.reset();
    serverPort = -1;
    return true;
}

bool ClientServerMessage::SetType(eMsgType messageType) {
    type = messageType;
    return true;
}

bool ClientServerMessage::SetMsg(eMsg code) {
    msg = code;
    return true;
}

bool ClientServerMessage::SetMsg(const std::string& text) {
    msgString = text;
    return true;
}

bool ClientServerMessage::SetMsg(const char* text) {
    msgString = text ? text : "";
    return true;
}

bool ClientServerMessage::SetMsg(bool flag) {
    return SetMsg(flag ? "true" : "false");
}

bool ClientServerMessage::SetMsg(const std::vector<std::string>& texts) {
    msgStringList = texts;
    return true;
}

bool ClientServerMessage::SetMsg(const std::vector<AccessPointOption>& options) {
    return SetMsg(OptionTexts(options));
}

bool ClientServerMessage::SetMsg(const std::vector<AntennaOption>& options) {
    return SetMsg(OptionTexts(options));
}

bool ClientServerMessage::SetMsg(e_System_* system) {
    if (system != msgSystem.get()) {
        msgSystem.reset(system);
    }
    return true;
}

bool ClientServerMessage::GetType(eMsgType& messageType) const {
    messageType = type;
    return true;
}

bool ClientServerMessage::GetMsg(eMsg& code) const {
    code = msg;
    return true;
}

bool ClientServerMessage::GetMsg(std::string& text) const {
    text = msgString;
    return true;
}

bool ClientServerMessage::GetMsg(bool& flag) const {
    if (msgString != "true" && msgString != "false") {
        return false;
    }
    flag = msgString == "true";
    return true;
}

bool ClientServerMessage::GetMsg(std::vector<std::string>& texts) const {
    texts = msgStringList;
    return true;
}

bool ClientServerMessage::GetMsg(std::vector<AccessPointOption>& options) const {
    AppendOptions(msgStringList, options);
    return true;
}

bool ClientServerMessage::GetMsg(std::vector<AntennaOption>& options) const {
    AppendOptions(msgStringList, options);
    return true;
}

bool ClientServerMessage::GetMsg(e_System_** system) {
    SystemPtr taken = TakeSystem();
    if (!taken) {
        return false;
    }
    *system = taken.release();
    return true;
}

SystemPtr ClientServerMessage::TakeSystem() {
    if (!msgSystem) {
        Log::log(OUTPUT_ERROR) << "ClientServerMessage::GetMsg() - get system from message failed\n";
    }
    return std::move(msgSystem);
}

bool ClientServerMessage::PrintString(eOutputLevel level, const char* title) const {
    Log::log(level) << (title ? title : "") << "\n" << printIndent << msgString << "\n";
    return true;
}

bool ClientServerMessage::PrintStrings(eOutputLevel level, const char* title) const {
    if (title) {
        Log::log(level) << title << "\n";
    }
    for (const std::string& item : msgStringList) {
        Log::log(level) << printIndent << item << "\n";
    }
    return true;
}

bool ClientServerMessage::ToString(std::string& text, const PrintingCrew* crew) const {
    // Written straight away rather than made into a document and printed, which gives the same text: a system of a
    // thousand walls took several times as long to make into a document as to print. Where no text needs escaping,
    // as in every message that carries a system, it is written without TinyXML-2's printer, which looks at each
    // character of each value.
    if (PlainValue(msgString) &&
        std::ranges::all_of(msgStringList, [](const std::string& item) { return PlainValue(item); })) {
        PlainPrinter printer(text);
        Write(printer, crew);
        return true;
    }
    tinyxml2::XMLPrinter printer;
    Write(printer);
    text = printer.CStr();
    return true;
}

template <typename Printer>
void ClientServerMessage::Write(Printer& printer, const PrintingCrew* crew) const {
    printer.OpenElement(messageElementName);
    printer.PushAttribute("type", ValueText(static_cast<int>(type)).c_str());
    printer.PushAttribute("msg", ValueText(static_cast<int>(msg)).c_str());
    printer.PushAttribute("string", msgString.c_str());
    if (!msgStringList.empty()) {
        printer.OpenElement(listName);
        for (const std::string& item : msgStringList) {
            printer.OpenElement(itemName);
            printer.PushAttribute("val", item.c_str());
            printer.CloseElement();
        }
        printer.CloseElement();
    }
    if (msgSystem) {
        if constexpr (std::is_same_v<Printer, PlainPrinter>)
            PrintSystem(*msgSystem, printer, systemElementName, crew);
        else
            PrintSystem(*msgSystem, printer, systemElementName);
    }
    printer.CloseElement();
}

template <typename Element>
void ClientServerMessage::ReadHead(Element* root) {
    if (int number = 0; ReadValue(root->Attribute("type"), number)) {
        type = eMsgType(number);
    }
    if (int number = 0; ReadValue(root->Attribute("msg"), number)) {
        msg = eMsg(number);
    }
    ReadValue(root->Attribute("string"), msgString);
}

template <typename Element>
void ClientServerMessage::Read(Element* root) {
    ReadHead(root);
    if (Element* list = GetFirstChild(root, listName)) {
        for (Element* item = GetFirstChild(list, itemName); item; item = GetSibling(item, itemName)) {
            if (const char* value = item->Attribute("val")) {
                msgStringList.emplace_back(value);
            }
        }
    }
    if (Element* system = GetFirstChild(root, systemElementName)) {
        msgSystem.reset(NewSystem());
        ObjFromXML(nullptr, msgSystem.get(), system);
    }
}

bool ClientServerMessage::FromString(std::string_view text) {
    // Read in a copy, with room for what the readers append.
    std::string copy;
    copy.reserve(text.size() + PlainAttribute::namePadding);
    copy.assign(text);
    return FromString(std::move(copy));
}

bool ClientServerMessage::FromString(std::string&& text) {
    // A system as our own writers lay it out is read straight into its records. Any other text that our writers send
    // is plain, and reads as the parser would read it without a document being made.
    if (std::optional<WrittenSystemMessage> written = ReadWrittenSystemMessage(text)) {
        type = eMsgType(written->type);
        msg = eMsg(written->code);
        msgString = std::move(written->string);
        msgSystem = std::move(written->system);
        // Given up by the caller, and half a megabyte for a large system: gone as soon as it has been read.
        std::string().swap(text);
        return true;
    }
    PlainDocument plain;
    if (plain.Parse(std::move(text))) {
        Read(plain.RootElement());
        return true;
    }
    return FromDocument(plain.Text());
}

bool ClientServerMessage::FromDocument(std::string_view text) {
    tinyxml2::XMLDocument document;
    XMLElement* root = ParseRoot(document, text);
    if (!root) {
        // Well-formed perhaps, but more than the reader takes: the type and code may still tell the receiver what it
        // was asked, so that it can answer with a failure.
        const bool tooDeep = document.ErrorID() == tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED;
        const bool crowded = !tooDeep && HasCrowdedElement(text);
        if (!tooDeep && !crowded) {
            Log::log(OUTPUT_ERROR) << "ClientServerMessage::FromString() - failed\n";
            return false;
        }
        XMLElement* shallow = ParseRoot(document, RootStartTag(text));
        if (shallow)
            ReadHead(shallow);
        const std::string excess =
            tooDeep ? "its elements nest deeper than " + std::to_string(TINYXML2_MAX_ELEMENT_DEPTH) + " levels"
                    : "an element has more than " + std::to_string(maxAttributesPerElement) + " attributes";
        Log::log(OUTPUT_ERROR) << "ClientServerMessage::FromString() - " << excess
                               << (shallow ? "; only its type, code and string are read\n" : "; nothing is read\n");
        return false;
    }
    Read(root);
    return true;
}
