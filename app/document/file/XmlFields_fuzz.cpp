// Checks the count of attributes that guards the XML readers against crowded elements: whenever it passes a document,
// Qt's reader must find no element with more attributes than it allows, in whatever encoding the reader takes the
// document to be. Built by the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target XmlFields_fuzz
//   mkdir -p corpus && build-fuzz/bin/XmlFields_fuzz corpus app/document/file/fuzz-seeds/xml \
//         -dict=app/document/file/XmlFields_fuzz.dict -max_len=32768 -timeout=1 -rss_limit_mb=2048
//
// An element needs some 7 characters an attribute, so inputs must be allowed to grow past the 7 kB (28 kB in UTF-32)
// of a crowded one. The seeds hold an element of just fewer attributes than allowed, in UTF-8, UTF-16 with and without
// a byte-order mark, UTF-32 and a declared EBCDIC, with comments, character data and quotes of both kinds.

#include "app/document/file/XmlFields.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), int(size));
    if (!FindCrowdedElement(xml).isEmpty())
        return 0;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.attributes().size() > kMostAttributes)
            __builtin_trap();
    return 0;
}
