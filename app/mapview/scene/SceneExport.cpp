#include "app/mapview/scene/SceneExport.h"

#include "app/mapview/scene/CustomQGraphicsScene.h"

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

namespace {

/// `enlargement` is image pixels per floor-plan pixel.
void DrawTitle(QPainter& painter, QString title, QSize imageSize, double enlargement) {
    constexpr int InsetPlanPixels = 10;
    constexpr int SparePixels = 20;
    const int planFontPixels = std::max(8, int(imageSize.height() / enlargement * 0.02));
    QFont font = painter.font();
    font.setPixelSize(qRound(planFontPixels * std::max(1.0, enlargement)));
    const QFontMetrics metrics(font);
    const QPointF corner = QPointF(InsetPlanPixels, InsetPlanPixels) * enlargement;
    const double room = imageSize.width() - std::max<double>(SparePixels, 2 * corner.x());

    title = ' ' + title.simplified() + ' ';
    if (metrics.horizontalAdvance(title) >= room) {
        // The names of hundreds of access points would take long to shorten letter by letter.
        title = metrics.elidedText(title, Qt::ElideRight, int(room));
        do
            title.chop(1);
        while (!title.isEmpty() && metrics.horizontalAdvance(title + "...") >= room);
        title += "...";
    }

    const QRectF box(corner, QSizeF(metrics.horizontalAdvance(title), metrics.height()));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.setOpacity(0.75);
    painter.drawRect(box);
    painter.setOpacity(1);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, title);
}

} // namespace

QImage ExportSurveyMap(CustomQGraphicsScene& scene, double mmPerPixel, QSize size, const ExportOverlays& overlays,
                       const QString& title) {
    const double mmPerImagePixel = scene.sceneRect().width() / size.width();
    const double enlargement = mmPerPixel / mmPerImagePixel;
    const MarkerAppearance onScreen = scene.Appearance();
    const bool scaleLineShown = scene.ScaleLine().IsShown();
    scene.SetAppearance({mmPerImagePixel, onScreen.markerScale * std::max(1.0, enlargement), 2 * enlargement});
    scene.DataPoints().setOpacity(overlays.surveyTrail);
    scene.Markers().SetShown(overlays.apMarkers, overlays.apLocations);
    scene.ScaleLine().Hide();

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, image.rect(), scene.sceneRect(), Qt::KeepAspectRatio);
    if (overlays.title && !title.isEmpty())
        DrawTitle(painter, title, size, enlargement);
    painter.end();

    scene.SetAppearance(onScreen);
    scene.DataPoints().setOpacity(1);
    scene.Markers().SetShown(true, true);
    scene.ScaleLine().SetVisible(scaleLineShown);
    return image;
}

bool SaveImage(const QImage& image, const QString& path) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, QFileInfo(path).suffix().toLatin1().constData()) &&
           file.commit();
}
