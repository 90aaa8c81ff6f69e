#include "app/heatmap/MarkerImages.h"

#include <QImageReader>

#include <array>

QImage APPictureImage(APPicture picture, int sizePx) {
    static constexpr std::array kNames = {"HQAPLoc", "HQAPMarker", "HQAPMarkerMoveable", "HQAPMarkerMov"};
    return RenderIcon(QStringLiteral(":/images/%1.svg").arg(kNames[int(picture)]), sizePx);
}

QImage RenderIcon(const QString& resource, int sizePx) {
    QImageReader reader(resource);
    reader.setScaledSize({sizePx, sizePx});
    return reader.read();
}
