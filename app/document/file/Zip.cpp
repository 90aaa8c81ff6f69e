#include "app/document/file/Zip.h"

#include <QBuffer>
#include <QtEndian>
#include <private/qzipwriter_p.h>

#define ZLIB_CONST
#include <zlib.h>

namespace {

// The largest survey of our benchmarks holds 3.5 MB of readings, and a plan of 6000 x 4000 pixels takes at most 96 MB
// as a PNG. What would unpack to more than twice both together is no survey, whatever its entries pack to.
constexpr qint64 kMostBytes = qint64{256} << 20;
// Survey data packs about 5 to 1. What is both large and packed far better than that is a decompression bomb.
constexpr qint64 kLargeSize = 32 << 20;
constexpr qint64 kBestRatio = 200;

enum Method { Stored = 0, Deflated = 8 };

/// A fixed-size record of the archive, with little-endian numbers at known offsets.
class Record {
public:
    Record(const QByteArray& archive, qint64 offset, int size, const char* signature)
        : m_bytes(offset >= 0 && offset + size <= archive.size() ? archive.mid(int(offset), size) : QByteArray()),
          m_valid(m_bytes.startsWith(signature)) {}

    bool IsValid() const { return m_valid; }
    int U16(int offset) const { return qFromLittleEndian<quint16>(m_bytes.constData() + offset); }
    qint64 U32(int offset) const { return qFromLittleEndian<quint32>(m_bytes.constData() + offset); }

private:
    QByteArray m_bytes;
    bool m_valid;
};

constexpr int kEndSize = 22;
constexpr int kDirectoryEntrySize = 46;
constexpr int kLocalHeaderSize = 30;

struct DirectoryEntry {
    QByteArray name;
    int method;
    qint64 checksum;
    qint64 packedSize;
    qint64 size;
    qint64 headerOffset;
};

bool ReadDirectory(const QByteArray& archive, std::vector<DirectoryEntry>& directory) {
    const int endOffset = archive.lastIndexOf("PK\5\6");
    const Record end(archive, endOffset, kEndSize, "PK\5\6");
    if (!end.IsValid())
        return false;
    qint64 offset = end.U32(16);
    for (int remaining = end.U16(10); remaining > 0; --remaining) {
        const Record entry(archive, offset, kDirectoryEntrySize, "PK\1\2");
        if (!entry.IsValid())
            return false;
        directory.push_back({archive.mid(int(offset) + kDirectoryEntrySize, entry.U16(28)), entry.U16(10),
                             entry.U32(16), entry.U32(20), entry.U32(24), entry.U32(42)});
        offset += kDirectoryEntrySize + entry.U16(28) + entry.U16(30) + entry.U16(32);
    }
    // Otherwise a damaged count would silently drop the last files.
    return offset == end.U32(16) + end.U32(12);
}

bool Inflate(const char* packed, qint64 packedSize, QByteArray& bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<const Bytef*>(packed);
    stream.avail_in = static_cast<uInt>(packedSize);
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    const bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole;
}

bool Extract(const QByteArray& archive, const DirectoryEntry& entry, QByteArray& bytes) {
    const Record header(archive, entry.headerOffset, kLocalHeaderSize, "PK\3\4");
    if (!header.IsValid())
        return false;
    const qint64 nameOffset = entry.headerOffset + kLocalHeaderSize;
    const qint64 dataOffset = nameOffset + header.U16(26) + header.U16(28);
    // No checksum covers a name, but it is stored twice.
    if (dataOffset + entry.packedSize > archive.size() || archive.mid(int(nameOffset), header.U16(26)) != entry.name)
        return false;

    if (entry.method == Stored) {
        bytes = archive.mid(int(dataOffset), int(entry.packedSize));
    } else {
        bytes.resize(int(entry.size));
        if (entry.method != Deflated || !Inflate(archive.constData() + dataOffset, entry.packedSize, bytes))
            return false;
    }
    return bytes.size() == entry.size &&
           qint64(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size())) == entry.checksum;
}

bool IsBomb(qint64 size, qint64 packedSize) {
    return size > kLargeSize && size > kBestRatio * packedSize;
}

bool LeavesArchive(QString name) {
    return name.replace('\\', '/').startsWith('/') || name.split('/').contains("..");
}

} // namespace

Status Unzip(const QByteArray& archive, ZipEntries& entries) {
    std::vector<DirectoryEntry> directory;
    if (!ReadDirectory(archive, directory))
        return Status::Failure(QObject::tr("it is cut short or damaged"));

    // The sizes are checked against what unpacks, so their sum may refuse the archive before anything is unpacked.
    qint64 declared = 0;
    for (const DirectoryEntry& entry : directory)
        declared += entry.size;
    if (declared > kMostBytes)
        return Status::Failure(QObject::tr("it would unpack to %1 MB, more than the %2 MB that any survey needs")
                                   .arg(declared >> 20)
                                   .arg(kMostBytes >> 20));

    ZipEntries unpacked;
    qint64 total = 0;
    for (const DirectoryEntry& entry : directory) {
        const QString name = QString::fromUtf8(entry.name);
        if (LeavesArchive(name))
            return Status::Failure(QObject::tr("its entry \"%1\" points outside the file").arg(name));
        total += entry.size;
        if (IsBomb(entry.size, entry.packedSize) || IsBomb(total, archive.size()))
            return Status::Failure(QObject::tr("its entry \"%1\" would unpack to an absurd size").arg(name));
        if (!Extract(archive, entry, unpacked[name]))
            return Status::Failure(QObject::tr("its entry \"%1\" is damaged").arg(name));
    }
    entries = std::move(unpacked);
    return Status::Ok();
}

QByteArray Zip(const ZipEntries& entries) {
    return ZipInOrder({entries.begin(), entries.end()});
}

QByteArray ZipInOrder(const std::vector<std::pair<QString, QByteArray>>& entries) {
    QBuffer archive;
    archive.open(QIODevice::WriteOnly);
    QZipWriter writer(&archive);
    for (const auto& [name, bytes] : entries) {
        // Pictures are packed already.
        const bool isText = name.endsWith(".xml") || name.endsWith(".kml");
        writer.setCompressionPolicy(isText ? QZipWriter::AlwaysCompress : QZipWriter::NeverCompress);
        writer.addFile(name, bytes);
    }
    writer.close();
    return archive.data();
}
