#pragma once

#include <QFont>
#include <QStringList>

/// The sans-serif font of report pages, `size` units high. It is unhinted, so that a text measures the same on every
/// device and at every scale.
QFont ReportFont(int size, bool bold = false);

/// Breaks a text into lines no wider than `width`, at line feeds and between words. A word that is too long is broken
/// inside, unless `keepWords` is set. An empty text has no lines.
QStringList WrapText(const QString& text, const QFont& font, double width, bool keepWords = false);
