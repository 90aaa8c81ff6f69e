#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

/// A font with the colour and line height it is set in. All lengths of a PDF page are points, with y down.
struct PdfTextStyle {
    explicit PdfTextStyle(int size, bool bold = false, QColor color = Qt::black);

    double Width(const QString& line) const;
    /// Draws one line into a box of the line's height.
    void Draw(QPainter& painter, const QString& line, double left, double top, double width, Qt::Alignment align) const;

    QFont font;
    QColor color;
    double lineHeight;
    bool underlined = false; ///< By a thin rule clear of the letters; the font's own runs through them.
};

/// Pages that have been laid out but not painted yet: a PDF writer cannot return to a page, and the footer needs the
/// number of pages.
class PdfPages {
public:
    using Drawing = std::function<void(QPainter&)>;

    PdfPages(QSize paper, QMargins margins) : m_paper(paper), m_margins(margins) {}

    QSize Paper() const { return m_paper; }
    int Left() const { return m_margins.left(); }
    int Top() const { return m_margins.top(); }
    int Bottom() const { return m_paper.height() - m_margins.bottom(); }
    int Width() const { return m_paper.width() - m_margins.left() - m_margins.right(); }
    int Height() const { return Bottom() - Top(); }

    /// Where the next thing goes on the last page, and how much height is left there.
    double Y() const { return m_y; }
    double Room() const { return Bottom() - m_y; }
    bool AtTopOfPage() const { return m_y <= Top(); }
    void Advance(double height) { m_y += height; }

    void NewPage();
    /// Starts a new page unless `height` fits on this one or nothing is on it yet.
    void MakeRoom(double height);
    void Add(Drawing drawing) { m_pages.back().push_back(std::move(drawing)); }
    void AddLine(const QString& line, const PdfTextStyle& style, double left, double top, double width,
                 Qt::Alignment align);
    /// Sets a text over the whole width, going on over as many pages as it needs.
    void AddText(const QString& text, const PdfTextStyle& style, Qt::Alignment align);

    int Count() const { return static_cast<int>(m_pages.size()); }
    void Paint(QPainter& painter, int pageIndex) const;

private:
    QSize m_paper;
    QMargins m_margins;
    std::vector<std::vector<Drawing>> m_pages;
    double m_y = 0;
};
