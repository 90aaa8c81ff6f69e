#include "app/reports/output/ReportImage.h"

#include "app/shell/base/Files.h"

#include <QFileInfo>
#include <QUrl>

#include <FreeImage.h>

namespace {

using Bitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;

FREE_IMAGE_FORMAT FormatOf(const QString& extension) {
    static const std::map<QString, FREE_IMAGE_FORMAT> formats = {
        {"png", FIF_PNG}, {"jpg", FIF_JPEG}, {"jpeg", FIF_JPEG}, {"bmp", FIF_BMP}};
    const auto found = formats.find(extension.toLower());
    return found == formats.end() ? FIF_UNKNOWN : found->second;
}

constexpr QImage::Format FreeImageLayout = FI_RGBA_RED == 0 ? QImage::Format_RGB888 : QImage::Format_BGR888;
constexpr int BitsPerPixel = 24;

Bitmap ToBitmap(const QImage& image, bool reduceTo256Colors) {
    QImage rows = image.convertToFormat(FreeImageLayout);
    Bitmap bitmap(nullptr, FreeImage_Unload);
    if (rows.isNull())
        return bitmap;
    bitmap.reset(FreeImage_ConvertFromRawBits(rows.bits(), rows.width(), rows.height(), rows.bytesPerLine(),
                                              BitsPerPixel, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK,
                                              TRUE));
    if (bitmap && reduceTo256Colors)
        bitmap.reset(FreeImage_ColorQuantize(bitmap.get(), FIQ_WUQUANT));
    return bitmap;
}

} // namespace

QByteArray EncodeImage(const QImage& image, const QString& extension, bool reduceTo256Colors) {
    const FREE_IMAGE_FORMAT format = FormatOf(extension);
    const Bitmap bitmap = ToBitmap(image, reduceTo256Colors);
    const std::unique_ptr<FIMEMORY, decltype(&FreeImage_CloseMemory)> memory(FreeImage_OpenMemory(),
                                                                             FreeImage_CloseMemory);
    BYTE* bytes = nullptr;
    DWORD size = 0;
    if (format == FIF_UNKNOWN || !bitmap || !FreeImage_SaveToMemory(format, bitmap.get(), memory.get()) ||
        !FreeImage_AcquireMemory(memory.get(), &bytes, &size))
        return {};
    return {reinterpret_cast<const char*>(bytes), static_cast<int>(size)};
}

QImage ReduceColors(const QImage& image) {
    const Bitmap bitmap = ToBitmap(image, true);
    if (!bitmap)
        return {};
    QImage reduced(image.size(), FreeImageLayout);
    FreeImage_ConvertToRawBits(reduced.bits(), bitmap.get(), reduced.bytesPerLine(), BitsPerPixel, FI_RGBA_RED_MASK,
                               FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    return reduced;
}

Status SaveBitmapToFile(const QImage& image, const QString& path, bool reduceTo256Colors) {
    const QString extension = QFileInfo(path).suffix();
    if (FormatOf(extension) == FIF_UNKNOWN)
        return Status::Failure(QString("The name \"%1\" must end in .png, .jpg, .jpeg or .bmp.").arg(path));
    const QByteArray bytes = EncodeImage(image, extension, reduceTo256Colors);
    if (bytes.isEmpty() || !WriteFileAtomically(path, bytes)) {
        return Status::Failure(
            QString("The file \"%1\" could not be created.  Make sure you have write permission to the directory.")
                .arg(path));
    }
    return {};
}

QString GetImageSrc(const QString& fileName, const QByteArray& bytes, bool embed) {
    if (!embed)
        return '"' + QUrl::toPercentEncoding(fileName) + '"';

    constexpr int embedLimitBytes = 32 * 1024 * 1024;
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (bytes.isEmpty() || bytes.size() >= embedLimitBytes ||
        !QStringList{"png", "jpg", "gif", "bmp"}.contains(extension))
        return {};

    // Small images stay on one line, since a style sheet's url() allows no line break.
    constexpr int singleLineLimitBytes = 32 * 1024;
    constexpr int lineLength = 64;
    QByteArray text = bytes.toBase64();
    if (bytes.size() >= singleLineLimitBytes) {
        QByteArray lines = "\r\n";
        for (int start = 0; start < text.size(); start += lineLength)
            lines += text.mid(start, lineLength) + "\r\n";
        text = lines;
    }
    return "\"data:image/" + extension + ";base64," + text + '"';
}
