#pragma once

#include "app/shell/base/Status.h"

#include <QImage>

/// The bytes of a PNG, JPEG or BMP file, by `extension` ("png", "jpg", "jpeg" or "bmp", in either case). Empty for
/// any other extension, or when the image cannot be encoded.
QByteArray EncodeImage(const QImage& image, const QString& extension, bool reduceTo256Colors);

/// The image as it looks with the best 256 colours.
QImage ReduceColors(const QImage& image);

/// Writes an image file in the format of its extension, whole or not at all.
Status SaveBitmapToFile(const QImage& image, const QString& path, bool reduceTo256Colors);

/// The quoted value of an HTML `src` attribute: the file's name, or with `embed` a data URI of its `bytes`. Empty for
/// an image that cannot be embedded.
QString GetImageSrc(const QString& fileName, const QByteArray& bytes, bool embed);
