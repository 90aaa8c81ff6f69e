#pragma once

#include <QFont>
#include <QImage>

class QPainter;

/// What a title page shows.
struct TitlePageContent {
    QImage picture; ///< Null when the page has none.
    int pictureWidthPercent = 0;
    QString layout; ///< A choice of the option "Layout".
    QString title;
    QString subtitle;
    QString date;
};

/// Where the picture and the text block of a title page go, in the page's pixels.
struct TitlePageLayout {
    struct TextPart {
        QStringList lines{};
        QFont font{};
        double lineHeight = 0;
    };

    QRect pictureRect;
    QRectF textRect; ///< Empty when there is no text, or no room for it.
    Qt::Alignment textAlignment;
    TextPart mainText;
    TextPart secondText;
};

TitlePageLayout LayOutTitlePage(const TitlePageContent& content, QSize page);

void DrawTitlePage(QPainter& painter, const TitlePageContent& content, QSize page);

/// Scales with a proper filter, which the painter's own scaling lacks.
void DrawPicture(QPainter& painter, const QRect& target, const QImage& picture);
