#include "app/reports/output/ReportFont.h"

#include <QTextLayout>

QFont ReportFont(int size, bool bold) {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(std::max(size, 1));
    font.setBold(bold);
    return font;
}

QStringList WrapText(const QString& text, const QFont& font, double width, bool keepWords) {
    if (text.isEmpty())
        return {};
    QTextOption option;
    option.setWrapMode(keepWords ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);

    QStringList lines;
    for (const QString& paragraph : QString(text).remove('\r').replace('\t', "    ").split('\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1.0));
            QString words = paragraph.mid(line.textStart(), line.textLength());
            while (words.endsWith(' '))
                words.chop(1);
            lines << words;
        }
        layout.endLayout();
    }
    return lines;
}
