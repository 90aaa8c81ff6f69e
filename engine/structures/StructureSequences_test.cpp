#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/structures/StructureScene_test.h"
#include "engine/structures/Tunnel.h"

#include <random>

namespace {

class StructureSequences : public StructureScene {
protected:
    template <class T>
    T& Add(std::mt19937& random, bool thick) {
        T& structure = *element.CreateChild<T>();
        if constexpr (std::is_same_v<T, Barrier>)
            element.barriers.push_back(&structure);
        else if constexpr (std::is_same_v<T, CityPart>)
            element.cityParts.push_back(&structure);
        else
            element.tunnels.push_back(&structure);
        structure.SetParameterValue(PN_THICKNESS, thick ? 0.2 : 0.0);
        if (std::is_same_v<T, Tunnel> && random() % 2 == 0) {
            structure.SetParameterValue(PN_ORIENTATION, PV_ORIENTATION_HORIZONTAL);
            structure.SetParameterValue(PN_SIZ, 2.0);
        }
        const int corners = 2 + static_cast<int>(random() % 3);
        for (int corner = 0; corner < corners; ++corner)
            structure.AddPoint(Coordinates(static_cast<double>(random() % 20), static_cast<double>(random() % 20), 0));
        structure.QuickSetToChildren(true);
        structures.push_back(&structure);
        return structure;
    }

    /// What the structures say they built is exactly what the element holds.
    void ExpectAgreement(int step) {
        std::size_t faces = 0;
        std::size_t blocks = 0;
        for (const Structure* structure : structures) {
            for (const Interface* face : structure->interfaces())
                EXPECT_TRUE(element.IsChild(face)) << step;
            faces += structure->interfaces().size();
            blocks += structure->volumes().size();
        }
        EXPECT_EQ(element.interfaces.size(), faces) << step;
        EXPECT_EQ(
            std::ranges::count_if(element.volumes, [](const Volume* volume) { return volume != Volume::Default(); }),
            static_cast<std::ptrdiff_t>(blocks))
            << step;
    }

    std::vector<Structure*> structures;
};

TEST_F(StructureSequences, NothingPointsAtWhatAnyoneDeleted) {
    std::mt19937 random(20261228);
    for (int step = 0; step < 400; ++step) {
        const unsigned choice = structures.empty() ? random() % 3 : random() % 7;
        const bool thick = random() % 2 == 0;
        switch (choice) {
        case 0:
            Add<Barrier>(random, thick);
            break;
        case 1:
            Add<CityPart>(random, thick);
            break;
        case 2:
            Add<Tunnel>(random, thick);
            break;
        case 3:
            structures[random() % structures.size()]->QuickSetToChildren(true);
            break;
        case 4: {
            // The element takes one of the pieces away itself.
            const auto& children = element.Children();
            std::vector<SimObject*> pieces;
            std::ranges::copy_if(children, std::back_inserter(pieces), [](const SimObject* child) {
                return child->TestType("Interface") || child->TestType("Volume");
            });
            if (!pieces.empty())
                element.RemoveChild(pieces[random() % pieces.size()], true);
            break;
        }
        case 5: {
            const std::size_t doomed = random() % structures.size();
            element.RemoveChild(structures[doomed], true);
            structures.erase(structures.begin() + static_cast<std::ptrdiff_t>(doomed));
            break;
        }
        default:
            // A rebuild of the element deletes every interface and volume of its own, and the structures build anew.
            element.QuickSetToChildren(true);
            for (const Structure* structure : structures)
                EXPECT_FALSE(structure->HasLostPieces()) << step;
            break;
        }
        ExpectAgreement(step);
    }
    EXPECT_FALSE(structures.empty());
}

} // namespace
