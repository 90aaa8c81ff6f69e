// Feeds every input to the message reader as the text of a frame, as a client may send it, and holds what it reads to
// the round trip: a message that was read is written, read again and written again, and both texts must be the same
// but for carriage returns, which the second read takes for line feeds. No element that the parser finds crowded may
// pass the count of attributes that refuses a text before it is parsed. The catalogue entries of the string list are
// read as well, since a client reads those out of the server's answers. Whatever the quick reader of plain markup
// takes must read as it reads through TinyXML-2's document: the same outcome and the same message, also where it reads
// a text in place, which must come back as it was when it is not plain. Built by the "fuzz" preset, with clang under
// the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target ClientServerMessage_fuzz
//   mkdir -p corpus && build-fuzz/bin/ClientServerMessage_fuzz corpus protocol/fuzz-seeds/messages \
//         -dict=protocol/ClientServerMessage_fuzz.dict -timeout=1 -rss_limit_mb=2048
//
// The seeds are messages of each kind that pass between client and server: systems from the planner (walls of many
// corners, radios, sample points, furniture), the catalogue's lists of radios and antennas, plain requests and
// answers, and texts that the reader must refuse or read only in part (undefined references, an element of too many
// attributes, elements nested past the parser's depth).

#include "protocol/ClientServerMessage.h"
#include "protocol/PlainXml.h"
#include "protocol/XmlReferences.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string Written(const ClientServerMessage& message) {
    std::string text;
    message.ToString(text);
    return text;
}

/// The writer puts a carriage return into an attribute as it stands, and the reader takes one for a line feed, as it
/// does a pair of carriage return and line feed in either order. That is the one change a round trip may make.
std::string WithLineFeeds(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += '\n';
        if (at + 1 < text.size() && text[at + 1] == (c == '\r' ? '\n' : '\r'))
            ++at;
    }
    return out;
}

std::size_t MostAttributes(const tinyxml2::XMLElement* element) {
    std::size_t most = 0;
    for (; element; element = element->NextSiblingElement()) {
        std::size_t count = 0;
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next())
            ++count;
        most = std::max({most, count, MostAttributes(element->FirstChildElement())});
    }
    return most;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every refused input writes an error line; the fuzzer has no use for them.
    Log::setLevel(OUTPUT_NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // No element that the parser finds crowded may pass the count that refuses such texts before they are parsed. (The
    // count may refuse more: the parser stops without complaint at a stray end tag and takes what came before it.)
    if (tinyxml2::XMLDocument plain; plain.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS &&
                                     MostAttributes(plain.FirstChildElement()) > maxAttributesPerElement &&
                                     !HasCrowdedElement(text))
        __builtin_trap();

    ClientServerMessage message;
    const bool read = message.FromString(text);
    ClientServerMessage throughDocument;
    if (throughDocument.FromDocument(text) != read || (read && Written(throughDocument) != Written(message)))
        __builtin_trap();
    // A text given up to the reader is read where it is, and must read the same; one that is not plain must come back
    // as it was, for TinyXML-2 to read.
    ClientServerMessage inPlace;
    if (inPlace.FromString(std::string(text)) != read || (read && Written(inPlace) != Written(message)))
        __builtin_trap();
    if (PlainDocument given; !given.Parse(std::string(text)) && given.Text() != text)
        __builtin_trap();
    if (!read)
        return 0;

    std::vector<AccessPointOption> radios;
    std::vector<AntennaOption> antennas;
    message.GetMsg(radios);
    message.GetMsg(antennas);

    const std::string first = Written(message);
    ClientServerMessage again;
    if (!again.FromString(first) || Written(again) != WithLineFeeds(first))
        __builtin_trap();
    return 0;
}
