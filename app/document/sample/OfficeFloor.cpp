#include "app/document/sample/OfficeFloor.h"

#include "app/document/plan/Catalogues.h"

#include <QPainter>

namespace {

constexpr double kDoorWidth = 1;
constexpr double kWindowWidth = 2.4;
constexpr float kSillHeight = 0.9f;

const QColor kInk(0x30, 0x36, 0x3c);
const QColor kFurniture(0xb4, 0xba, 0xc0);

struct Label {
    double x, y;
    const char* text;
};

constexpr Label kLabels[] = {
    {4, 25.8, "Office 1"},   {10, 25.8, "Office 2"}, {16, 25.8, "Office 3"},       {24, 25.8, "Boardroom"},
    {32, 25.8, "Office 4"},  {38, 25.8, "Office 5"}, {44, 25.8, "Office 6"},       {10, 17.6, "Open Plan West"},
    {21.5, 14, "Lifts"},     {26.5, 14, "Servers"},  {38, 17.6, "Open Plan East"}, {5.5, 2.2, "Kitchen"},
    {14.5, 2.2, "Training"}, {24, 2.2, "Reception"}, {33.5, 2.2, "Meeting Room"},  {42.5, 2.2, "Workshop"},
};

constexpr QRectF kTables[] = {
    {3, 23, 2, 0.9},  {9, 23, 2, 0.9}, {15, 23, 2, 0.9},  {21.5, 22.6, 5, 1.6}, {31, 23, 2, 0.9},  {37, 23, 2, 0.9},
    {43, 23, 2, 0.9}, {3.5, 4, 4, 1},  {12, 4.2, 5, 0.8}, {22.5, 5, 3, 0.7},    {31.5, 4, 4, 1.4}, {40, 4, 5, 1},
};

QPointF Pixel(QPointF point) {
    return QPointF(point.x(), OfficeFloor::kDepth - point.y()) * OfficeFloor::kPixelsPerMetre;
}

QRectF Pixels(const QRectF& area) {
    return QRectF(Pixel(area.topLeft()), Pixel(area.bottomRight())).normalized();
}

void Stroke(QPainter& painter, const QLineF& line, QColor colour, double metres, Qt::PenCapStyle cap = Qt::FlatCap) {
    painter.setPen(QPen(colour, metres * OfficeFloor::kPixelsPerMetre, Qt::SolidLine, cap));
    painter.drawLine(Pixel(line.p1()), Pixel(line.p2()));
}

void DrawDoor(QPainter& painter, const QLineF& gap) {
    const QLineF leaf(Pixel(gap.p1()), Pixel(gap.p2()));
    const QPointF reach(leaf.length(), leaf.length());
    painter.setPen(QPen(kInk.lighter(220), 1.5));
    painter.drawLine(leaf.normalVector());
    painter.drawArc(QRectF(leaf.p1() - reach, leaf.p1() + reach), qRound(leaf.angle() * 16), 90 * 16);
}

void DrawFurniture(QPainter& painter) {
    painter.setPen(QPen(kFurniture, 2));
    for (const QRectF& table : kTables)
        painter.drawRoundedRect(Pixels(table), 4, 4);
    for (const double left : {3.0, 8.0, 13.0, 31.8, 36.8, 41.8})
        for (const double bottom : {11.2, 14.8})
            for (const QPointF offset : {QPointF(0, 0), QPointF(1.6, 0), QPointF(0, 0.8), QPointF(1.6, 0.8)})
                painter.drawRect(Pixels({QPointF(left, bottom) + offset, QSizeF(1.6, 0.8)}));
}

} // namespace

OfficeFloor::OfficeFloor() {
    const auto outer = [this](QLineF line, std::vector<double> windows) {
        m_walls.push_back({line, BarrierType::ExteriorWall, "brick", 10, BarrierType::Window, std::move(windows)});
    };
    const auto inner = [this](QLineF line, std::vector<double> doors = {}) {
        m_walls.push_back({line, BarrierType::Wall, "plasterboard", 3.5, BarrierType::Door, std::move(doors)});
    };
    const auto core = [this](QLineF line, std::vector<double> doors = {}) {
        m_walls.push_back({line, BarrierType::ExteriorWall, "concrete", 9, BarrierType::Door, std::move(doors)});
    };
    outer({1, 27, 47, 27}, {3, 9, 15, 21, 25, 31, 37, 43});
    outer({1, 1, 47, 1}, {4.5, 13.5, 23, 32.5, 41.5});
    outer({1, 1, 1, 27}, {10.5, 15.5});
    outer({47, 1, 47, 27}, {10.5, 15.5});
    inner({1, 20, 47, 20}, {4.8, 10.8, 16.8, 23, 29.2, 35.2, 41.2});
    inner({47, 8, 1, 8}, {7.5, 16.5, 23, 29.5, 38.5});
    for (const double x : {7, 13, 19, 29, 35, 41})
        inner({x, 20, x, 27});
    for (const double x : {10, 19, 29, 38})
        inner({x, 1, x, 8});
    core({19, 11, 29, 11}, {2.5});
    core({29, 17, 19, 17}, {2.5});
    for (const double x : {19, 24, 29})
        core({x, 11, x, 17});
}

QLineF OfficeFloor::Wall::Opening(double centre) const {
    const double half = (openingType == BarrierType::Door ? kDoorWidth : kWindowWidth) / 2;
    return {line.pointAt((centre - half) / line.length()), line.pointAt((centre + half) / line.length())};
}

QImage OfficeFloor::Draw() const {
    QImage image(int(kWidth * kPixelsPerMetre), int(kDepth * kPixelsPerMetre), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFurniture(painter);

    for (const Wall& wall : m_walls)
        Stroke(painter, wall.line, kInk, BarrierTypeDefaults(wall.type).thickness, Qt::SquareCap);
    for (const Wall& wall : m_walls) {
        const double thickness = BarrierTypeDefaults(wall.type).thickness;
        for (const double centre : wall.openings) {
            const QLineF gap = wall.Opening(centre);
            if (wall.openingType == BarrierType::Door) {
                Stroke(painter, gap, Qt::white, thickness + 0.05);
                DrawDoor(painter, gap);
            } else {
                Stroke(painter, gap, QColor(0xd8, 0xea, 0xf6), thickness - 0.1);
            }
        }
    }

    QFont font("DejaVu Sans");
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(kInk.lighter(170));
    for (const Label& label : kLabels)
        painter.drawText(QRectF(Pixel({label.x, label.y}), QSizeF()), Qt::AlignCenter | Qt::TextDontClip, label.text);
    return image;
}

double OfficeFloor::WallLossDb(QPointF from, QPointF to) const {
    double loss = 0;
    for (const Wall& wall : m_walls)
        if (wall.line.intersects({from, to}, nullptr) == QLineF::BoundedIntersection)
            loss += wall.lossDb;
    return loss;
}

void OfficeFloor::AddBarriersTo(PredictivePlan& plan) const {
    const auto barrierAlong = [&plan](const QLineF& line, BarrierType type) {
        _Barrier barrier = BarrierTypeDefaults(type).ToBarrier(plan.properties.ceilingHeight);
        barrier.start = ToScene(line.p1());
        barrier.end = ToScene(line.p2());
        return barrier;
    };
    for (const Wall& wall : m_walls) {
        _Barrier barrier = barrierAlong(wall.line, wall.type);
        barrier.vertMaterial = MaterialRow(wall.material);
        const int wallId = plan.barriers.Add(barrier);
        for (const double centre : wall.openings) {
            const float sill = wall.openingType == BarrierType::Window ? kSillHeight : 0;
            _Barrier opening = barrierAlong(wall.Opening(centre), wall.openingType);
            opening.elevation = sill;
            plan.subBarriers.insert(plan.barriers.Add(opening), {wallId, float(centre / wall.line.length()), sill});
        }
    }
}
