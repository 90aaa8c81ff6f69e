// What a client's choices and mouse picks do to the driver's scenes.

#include "engine/evaluation/SimEvaluation.h"

bool SimEvaluation::trackPoints(const Coordinates* start, const Coordinates* finish) {
    const auto keep = [](std::unique_ptr<Coordinates>& kept, const Coordinates* point) {
        if (!point)
            return;
        if (kept)
            kept->CopyTr(*point);
        else
            kept = std::make_unique<Coordinates>(*point);
    };
    keep(trackPoint1, start);
    keep(trackPoint2, finish);
    return true;
}
