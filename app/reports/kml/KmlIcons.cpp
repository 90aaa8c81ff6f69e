#include "app/reports/kml/KmlIcons.h"

#include "app/document/CZubDoc.h"
#include "app/heatmap/MarkerImages.h"
#include "app/reports/output/ReportFont.h"

#include <QPainter>

namespace {

constexpr int kIconSize = 64;

QImage WithHalo(APPicture picture) {
    constexpr int kHaloWidth = 6;
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xD2, 0x1F));
    painter.drawEllipse(icon.rect());
    painter.drawImage(kHaloWidth, kHaloWidth, APPictureImage(picture, kIconSize - 2 * kHaloWidth));
    return icon;
}

QImage Logo() {
    QImage logo(168, 48, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(logo.rect(), 10, 10);
    painter.drawImage(4, 4, RenderIcon(":/icons/halvern.svg", 40));
    painter.setPen(QColor(0x04, 0x47, 0x6D));
    painter.setFont(ReportFont(28, true));
    painter.drawText(logo.rect().adjusted(46, 0, -4, 0), Qt::AlignCenter, "Halvern");
    return logo;
}

} // namespace

std::vector<std::pair<QString, QByteArray>> KmlIconFiles() {
    std::vector<std::pair<QString, QByteArray>> files;
    const auto add = [&](const QString& name, const QImage& picture) {
        files.emplace_back(KmlIconPath(name), CZubDoc::EncodePixmap(picture, KmlIconPath(name)));
    };
    for (const QString name :
         {"dpicon", "dpexcludedicon", "DP-SA-Icon", "DP-SA-Excluded-Icon", "dot", "GEInfo", "GEAPs"})
        add(name, RenderIcon(":/report/ge/" + name + ".svg", kIconSize));
    add("GE-AP2", APPictureImage(APPicture::EstimatedLocation, kIconSize));
    add("GE-AP-HiLite2", WithHalo(APPicture::EstimatedLocation));
    add("GE-APMarker2", APPictureImage(APPicture::LinkedMarker, kIconSize));
    add("GE-APMarker-HiLite2", WithHalo(APPicture::LinkedMarker));
    add("GE-APMarkerGray", APPictureImage(APPicture::UnlinkedMarker, kIconSize));
    add("GE-APMarker-Moved", APPictureImage(APPicture::MovedMarker, kIconSize));
    add("halvern", Logo());
    for (const QString name : {"GraphWhiteLine", "GraphLegendTick"})
        add(name, QImage(":/report/" + name + ".png"));
    return files;
}
