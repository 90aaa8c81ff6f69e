#pragma once

#include "app/document/PlanImageSize.h"

#include <QByteArray>
#include <QImage>
#include <QString>

/// A floor plan read from a file, or the reason why it could not be.
struct FloorPlanImage {
    QImage image;
    QByteArray encoded; ///< JPEG or PNG, as the survey stores it.
    QString error;
};

/// Reads a raster image, reduced if it is too large to work with, or renders a page (from 0) of a PDF file.
[[nodiscard]] FloorPlanImage ReadFloorPlanFile(const QString& path, int pdfPage = 0);

/// The plan that a survey stores; null if there is none or it can't be decoded.
QImage DecodeStoredPlan(const QByteArray& encoded);

/// 0 unless `path` names a PDF file that can be opened.
int CountPdfPages(const QString& path);

/// The resolution that makes the longer side of a page about 2000 pixels.
int PdfResolutionDpi(QSizeF pageInches);
