#include "app/reports/output/TitlePageLayout.h"

#include "app/reports/output/ReportFont.h"

#include <QFontMetricsF>
#include <QPaintEngine>

namespace {

/// Where the picture stands relative to the text.
enum class Side { Above, Below, Beside };

struct Arrangement {
    const char* name;
    Qt::Alignment picture;
    Side side;
    Qt::Alignment text;
};

const Arrangement& ArrangementOf(const QString& name) {
    using namespace Qt;
    static const Arrangement arrangements[] = {
        {"Top center image", AlignHCenter | AlignTop, Side::Above, AlignHCenter | AlignBottom},
        {"Upper left image", AlignLeft | AlignTop, Side::Above, AlignRight | AlignBottom},
        {"Upper right image", AlignRight | AlignTop, Side::Above, AlignLeft | AlignBottom},
        {"Left center image", AlignLeft | AlignVCenter, Side::Beside, AlignRight | AlignVCenter},
        {"Center image", AlignCenter, Side::Above, AlignCenter},
        {"Right center image", AlignRight | AlignVCenter, Side::Beside, AlignLeft | AlignVCenter},
        {"Lower left image", AlignLeft | AlignBottom, Side::Below, AlignRight | AlignTop},
        {"Bottom center image", AlignHCenter | AlignBottom, Side::Below, AlignHCenter | AlignTop},
        {"Lower right image", AlignRight | AlignBottom, Side::Below, AlignLeft | AlignTop},
    };
    const auto found = std::ranges::find_if(arrangements, [&](const Arrangement& each) { return name == each.name; });
    return found == std::end(arrangements) ? arrangements[0] : *found;
}

double AlignedLeft(double left, double room, double width, Qt::Alignment alignment) {
    return left + (alignment & Qt::AlignRight ? room - width : alignment & Qt::AlignHCenter ? (room - width) / 2 : 0);
}

QRect PlacePicture(const TitlePageContent& content, const QRect& area, Qt::Alignment place) {
    if (content.picture.isNull())
        return {};
    const int width = qRound(area.width() * (content.pictureWidthPercent / 100.0));
    QSize size(width, qRound(static_cast<double>(content.picture.height()) * width / content.picture.width()));
    if (size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    const int spare = area.height() - size.height();
    const int top = area.top() + (place & Qt::AlignBottom ? spare : place & Qt::AlignVCenter ? spare / 2 : 0);
    return {QPoint(static_cast<int>(AlignedLeft(area.left(), area.width(), size.width(), place)), top), size};
}

/// The part of the page that the picture leaves to the text.
QRect TextRoom(QRect area, const QRect& picture, const Arrangement& arrangement) {
    if (picture.isNull())
        return area;
    const int gutter = area.width() / 40;
    if (arrangement.side == Side::Above)
        area.setTop(picture.bottom() + 1);
    else if (arrangement.side == Side::Below)
        area.setBottom(picture.top() - 1);
    else if (arrangement.picture & Qt::AlignLeft)
        area.setLeft(picture.right() + gutter);
    else
        area.setRight(picture.left() - gutter);
    return area;
}

/// Font sizes are in steps of this share of the page's width, so that the preview and every resolution look alike.
constexpr double PageWidthPerSizeUnit = 1.0 / 3600;

QSizeF SetSize(TitlePageLayout::TextPart& part, int size, bool bold, int pageWidth) {
    part.font = ReportFont(qRound(size * PageWidthPerSizeUnit * pageWidth), bold);
    part.lineHeight = part.font.pixelSize() * 1.35;
    double width = 0;
    for (const QString& line : part.lines)
        width = std::max(width, QFontMetricsF(part.font).horizontalAdvance(line));
    return {width, part.lines.size() * part.lineHeight};
}

/// The size of the text block in the largest font that fits; empty if none does.
QSizeF FitText(TitlePageLayout& layout, QSize room, int pageWidth) {
    constexpr int largest = 200;
    constexpr int smallest = 30;
    constexpr int step = 5;
    constexpr int secondSmallerBy = 20;
    for (int size = largest; size >= smallest; size -= step) {
        const QSizeF main = SetSize(layout.mainText, size, true, pageWidth);
        const QSizeF second = SetSize(layout.secondText, size - secondSmallerBy, false, pageWidth);
        const QSizeF block(std::max(main.width(), second.width()), main.height() + second.height());
        if (block.width() <= room.width() && block.height() <= room.height())
            return block;
    }
    return {};
}

} // namespace

TitlePageLayout LayOutTitlePage(const TitlePageContent& content, QSize page) {
    constexpr int inset = 5;
    const QRect area = QRect({}, page).adjusted(inset, inset, -inset, -inset);
    const Arrangement& arrangement = ArrangementOf(content.layout);

    TitlePageLayout layout;
    layout.pictureRect = PlacePicture(content, area, arrangement.picture);
    layout.textAlignment = arrangement.text;
    const auto linesOf = [](QString text) { return text.remove('\r').split('\n', Qt::SkipEmptyParts); };
    layout.mainText.lines = linesOf(content.title);
    (content.title.isEmpty() ? layout.mainText : layout.secondText).lines =
        linesOf(content.subtitle + '\n' + content.date);

    const QRect room = TextRoom(area, layout.pictureRect, arrangement);
    const QSizeF block = FitText(layout, room.size(), page.width());
    if (block.isEmpty())
        return layout;

    double middle = 0.5;
    if (layout.pictureRect.isNull() && !(arrangement.text & Qt::AlignVCenter))
        middle = arrangement.text & Qt::AlignTop ? 0.25 : 0.75;
    const double top = std::clamp(room.height() * middle - block.height() / 2, 0.0, room.height() - block.height());
    layout.textRect = {
        QPointF(AlignedLeft(room.left(), room.width(), block.width(), arrangement.text), room.top() + top), block};
    return layout;
}

void DrawTitlePage(QPainter& painter, const TitlePageContent& content, QSize page) {
    const TitlePageLayout layout = LayOutTitlePage(content, page);
    DrawPicture(painter, layout.pictureRect, content.picture);
    if (layout.textRect.isEmpty())
        return;
    painter.setPen(Qt::black);
    double top = layout.textRect.top();
    for (const TitlePageLayout::TextPart* part : {&layout.mainText, &layout.secondText}) {
        painter.setFont(part->font);
        for (const QString& line : part->lines) {
            const double width = QFontMetricsF(part->font).horizontalAdvance(line);
            const double left =
                AlignedLeft(layout.textRect.left(), layout.textRect.width(), width, layout.textAlignment);
            painter.drawText(QPointF(left, top + part->font.pixelSize()), line);
            top += part->lineHeight;
        }
    }
}

void DrawPicture(QPainter& painter, const QRect& target, const QImage& picture) {
    if (picture.isNull() || target.isEmpty())
        return;
    // Enough for print. A whole photograph, stored without loss, would make the report too big to mail.
    constexpr int printPixelsPerPixel = 2;
    const QSize pixels = painter.paintEngine()->type() == QPaintEngine::Pdf
                             ? picture.size().boundedTo(target.size() * printPixelsPerPixel)
                             : painter.deviceTransform().mapRect(target).size();
    painter.drawImage(target, picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
