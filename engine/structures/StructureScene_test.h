#pragma once

#include "engine/scene/OpticElement.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <gtest/gtest.h>

/// A scene element for structures to build into, and what rays would meet in it.
class StructureScene : public testing::Test {
protected:
    StructureScene() {
        SimObject::resources().init();
        element.Initialize();
    }

    /// The distance to the nearest face that rays can meet, or -1.
    double Hit(const Vec3& start, const Vec3& direction) {
        double nearest = -1;
        for (Interface* face : element.interfaces) {
            const double distance = face->hitTestOff ? -1 : face->TestHitDistance(start, direction);
            if (distance > 0 && (nearest < 0 || distance < nearest))
                nearest = distance;
        }
        return nearest;
    }

    std::pair<int, int> FacesAndVolumes() const { return {element.interfaces.size(), element.volumes.size()}; }

    static std::string Names(const auto& objects) {
        std::string names;
        for (const SimObject* object : objects)
            names += (names.empty() ? "" : " ") + object->GetName();
        return names;
    }

    OpticElement element;
};
