#include "engine/structures/ChildPoints.h"

Coordinates& AppendChildPoint(SimObject& owner, std::vector<Coordinates*>& points, const Coordinates& point) {
    auto* copy = owner.CreateChild<Coordinates>(point.Rows());
    copy->CopyTr(point);
    copy->setQuickSet(true);
    points.push_back(copy);
    return *copy;
}

void LoadChildPoints(SimObject& owner, std::vector<Coordinates*>& points) {
    points.clear();
    owner.LoadVectorFromMap(&points, "Coordinates");
    for (Coordinates* point : points)
        point->setQuickSet(true);
}
