#include "app/mapview/model/FloorPlanImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QObject>

#include <poppler-qt5.h>

#include <limits>
#include <memory>

namespace {

constexpr double PointsPerInch = 72;
constexpr qint64 MaxImageBytes = std::numeric_limits<int>::max();

bool HasSuffix(const QString& path, const char* suffix) {
    return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

FloorPlanImage Failure(const QString& reason) {
    return {{}, {}, reason};
}

FloorPlanImage TooLarge(QSize size) {
    return Failure(QObject::tr("At %1 x %2 pixels it is too large to hold. Reduce it and try again.")
                       .arg(size.width())
                       .arg(size.height()));
}

FloorPlanImage Encode(const QImage& image, const char* format) {
    FloorPlanImage plan{image, {}, {}};
    QBuffer buffer(&plan.encoded);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format))
        return TooLarge(image.size());
    return plan;
}

FloorPlanImage ReadRaster(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A plan photographed off the wall is often stored on its side.
    reader.setAutoTransform(true);
    if (const QSize size = reader.size(); !CanDecodePlanImage(size))
        return TooLarge(size);
    QImage image = reader.read();
    if (image.isNull())
        return Failure(reader.errorString());
    if (const QSize reduced = ReducedPlanSize(image.size()); reduced != image.size())
        image = image.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Encode(image, HasSuffix(path, "jpg") || HasSuffix(path, "jpeg") ? "jpg" : "png");
}

FloorPlanImage RenderPdfPage(const QString& path, int pageIndex) {
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
    if (!document)
        return Failure(QObject::tr("It is not a readable PDF file."));
    if (document->isLocked())
        return Failure(QObject::tr("It is protected by a password. Save a copy without one and choose that."));
    const std::unique_ptr<Poppler::Page> page(document->page(pageIndex));
    if (!page)
        return Failure(QObject::tr("It has no page %1.").arg(pageIndex + 1));

    const QSizeF inches = page->pageSizeF() / PointsPerInch;
    const int dpi = PdfResolutionDpi(inches);
    const QSize size = (inches * dpi).boundedTo(QSizeF(MaxImageBytes, MaxImageBytes)).toSize();
    if (!CanDecodePlanImage(size) || ReducedPlanSize(size) != size)
        return TooLarge(size);
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull())
        return Failure(QObject::tr("Its page %1 could not be drawn.").arg(pageIndex + 1));
    return Encode(image.convertToFormat(QImage::Format_RGB32), "jpg");
}

} // namespace

FloorPlanImage ReadFloorPlanFile(const QString& path, int pdfPage) {
    return HasSuffix(path, "pdf") ? RenderPdfPage(path, pdfPage) : ReadRaster(path);
}

QImage DecodeStoredPlan(const QByteArray& encoded) {
    QBuffer buffer;
    buffer.setData(encoded);
    QImageReader reader(&buffer);
    return CanDecodePlanImage(reader.size()) ? reader.read() : QImage();
}

int CountPdfPages(const QString& path) {
    const std::unique_ptr<Poppler::Document> document(HasSuffix(path, "pdf") ? Poppler::Document::load(path) : nullptr);
    return document && !document->isLocked() ? document->numPages() : 0;
}

int PdfResolutionDpi(QSizeF pageInches) {
    constexpr double LongSidePixels = 2000;
    const double longSide = std::max(pageInches.width(), pageInches.height());
    if (pageInches.width() == pageInches.height() || !(longSide > 0))
        return int(PointsPerInch);
    return int(std::clamp(LongSidePixels / longSide, 1.0, 1e6));
}
