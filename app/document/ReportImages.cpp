// The pictures of a survey's report: the part of CZubDoc that keeps them.

#include "app/document/CZubDoc.h"

#include "app/shell/base/Files.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>

#include <cmath>

namespace {

constexpr double kMostPixels = 16'777'216;
constexpr double kReducedPixels = 12'582'912;
constexpr double kMostPixelsToDecode = 500e6;

QImage Decode(QImageReader& reader) {
    const QSize claimed = reader.size();
    if (double(claimed.width()) * claimed.height() > kMostPixelsToDecode)
        return {};
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    const double pixels = double(picture.width()) * picture.height();
    if (pixels <= kMostPixels)
        return picture;
    return picture.scaled(picture.size() * std::sqrt(kReducedPixels / pixels), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

} // namespace

QString CZubDoc::GetImageName(const QString& imageFile) {
    constexpr int kHashDigits = 8;
    const QString text = imageFile.trimmed();
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex();
    return hash.left(kHashDigits) + '-' + SafeFileName(ExtractFileName(text));
}

ImageResult CZubDoc::AddFileImage(const QString& imageFile, QImage* picture, const QString& releaseFile) {
    if (imageFile.isEmpty())
        return ImageResult::Ok;

    const QString name = GetImageName(imageFile);
    if (!reportImages.contains(name)) {
        QString path = imageFile;
        if (!FileExists(path)) {
            if (ExtractFileName(path) != path)
                return ImageResult::NotFound;
            path = QDir(ExtractFileDir(m_path)).filePath(imageFile);
        }
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QByteArray encoded = EncodePixmap(Decode(reader), imageFile);
        if (encoded.isEmpty())
            return ImageResult::NotDecodable;
        reportImages[name] = encoded;
    }
    if (picture && (*picture = GetFileImage(imageFile)).isNull())
        return ImageResult::NotDecodable;
    if (!releaseFile.isEmpty() && GetImageName(releaseFile) != name)
        RemoveFileImageIfUnused(releaseFile);
    return ImageResult::Ok;
}

QImage CZubDoc::GetFileImage(const QString& imageFile) const {
    const auto found = reportImages.find(GetImageName(imageFile));
    if (found == reportImages.end())
        return {};
    QBuffer buffer;
    buffer.setData(found->second);
    QImageReader reader(&buffer);
    return Decode(reader);
}

void CZubDoc::RemoveFileImageIfUnused(const QString& imageFile) {
    const QString name = GetImageName(imageFile);
    if (!UsedImageNames(report).contains(name))
        reportImages.erase(name);
}

QSet<QString> CZubDoc::UsedImageNames(const CXMarkup& report) {
    QSet<QString> names;
    for (const QDomElement& item : report.Items())
        names.insert(GetImageName(CXMarkup::GetKeyValue(item, "ImageFile")));
    return names;
}
