#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

/// Where a packed picture lies in the archive, which is also how the document refers to it.
inline QString KmlIconPath(const QString& name) {
    return "ge/" + name + ".png";
}

/// The icons of the style sheet, the logo and the pictures of the legend, as PNG files by path.
std::vector<std::pair<QString, QByteArray>> KmlIconFiles();
