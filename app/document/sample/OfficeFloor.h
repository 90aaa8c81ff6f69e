#pragma once

#include "app/document/plan/PredictivePlan.h"

#include <QImage>
#include <QLineF>

#include <vector>

/// The imaginary office of the sample survey. Positions are metres from the plan's bottom-left corner, y upwards.
class OfficeFloor {
public:
    static constexpr double kWidth = 48;
    static constexpr double kDepth = 28;
    static constexpr int kPixelsPerMetre = 40;

    OfficeFloor();

    QImage Draw() const;
    /// What the walls on the straight way take from a signal at 2.4 GHz.
    double WallLossDb(QPointF from, QPointF to) const;
    void AddBarriersTo(PredictivePlan& plan) const;

    static ScenePoint ToScene(QPointF point) { return {float(point.x()), 0, float(-point.y())}; }

private:
    struct Wall {
        QLineF line;
        BarrierType type;
        const char* material;
        double lossDb;
        BarrierType openingType;
        std::vector<double> openings; ///< metres from the wall's start to each one's centre

        QLineF Opening(double centre) const;
    };

    std::vector<Wall> m_walls;
};
