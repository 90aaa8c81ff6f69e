#include "app/document/PlanImageSize.h"

#include <QRgb>

#include <limits>

namespace {

constexpr qint64 MaxImageBytes = std::numeric_limits<int>::max();

} // namespace

bool CanDecodePlanImage(QSize size) {
    return qint64(size.width()) * size.height() < MaxImageBytes / qint64(sizeof(QRgb));
}

QSize ReducedPlanSize(QSize size) {
    constexpr int SmallSideSum = 6000;
    constexpr qint64 BytesPerPixel = 20;
    constexpr qint64 ReserveBytes = 64 << 20;
    const auto fits = [](QSize candidate) {
        return qint64(candidate.width()) + candidate.height() <= SmallSideSum ||
               BytesPerPixel * candidate.width() * candidate.height() + ReserveBytes < MaxImageBytes;
    };
    QSize reduced = size;
    for (qint64 sixteenths = 15; sixteenths >= 1 && !fits(reduced); sixteenths -= 2)
        reduced = QSize(int(sixteenths * size.width() / 16), int(sixteenths * size.height() / 16));
    return reduced;
}
