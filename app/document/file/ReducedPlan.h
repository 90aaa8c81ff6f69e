#pragma once

#include <QImage>
#include <QString>

/// Decodes a PNG or a JPEG plan straight to `size`, a row at a time, so that nothing larger than the reduced image is
/// ever held: a plan of 23000 x 23000 pixels would take gigabytes whole. Each pixel is the mean of the pixels that it
/// covers. A grey plan stays grey. A null image, with `fault` saying why, for other formats and when the bytes do not
/// decode.
QImage DecodeReducedPlan(const QByteArray& encoded, QSize size, QString& fault);
