#include "engine/geometry/Layout.h"
#include "engine/geometry/Vec3.h"
#include "engine/import/Importer.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SystemObject.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemObject, HoldsItsFileThroughOneImporterOfItsOwn) {
    OpticElement element;
    element.Initialize();
    auto* object = element.systemObjects.emplace_back(element.CreateChild<SystemObject>());
    EXPECT_NE(std::ranges::find(SystemObject::systemObjectList(), object), SystemObject::systemObjectList().end());
    EXPECT_EQ(object->importer(), nullptr);

    object->SetQuickParameterValue(PN_SCL, 2.5);
    object->QuickSetToChildren(true);
    Importer* importer = object->importer();
    ASSERT_NE(importer, nullptr);
    EXPECT_EQ(importer->GetName(), "imp1");
    EXPECT_EQ(importer->GetParameterValueOr(PN_SCL, 0.0), 2.5);

    object->SetQuickParameterValue(PN_FNAM, "tower.3ds");
    object->SetQuickParameterValue(PN_SCL, 4.0);
    object->QuickSetToChildren(true);
    EXPECT_EQ(object->importer(), importer);
    EXPECT_EQ(importer->fileName(), "tower.3ds");
    EXPECT_EQ(importer->GetParameterValueOr(PN_SCL, 0.0), 4);
    EXPECT_FALSE(importer->got3dModel());
    EXPECT_EQ(element.interfaces.size(), 0U);

    ASSERT_TRUE(object->Empty());
    EXPECT_EQ(object->GetParameterValueOr(PN_FNAM, std::string()), "tower.3ds");

    element.RemoveChild(object, true);
    EXPECT_TRUE(element.systemObjects.empty());
    EXPECT_EQ(std::ranges::find(SystemObject::systemObjectList(), object), SystemObject::systemObjectList().end());
}

TEST(SystemObject, ComesBackWithItsLossesAtItsPlace) {
    CElement saved;
    {
        OpticElement element;
        element.Initialize();
        auto* object = element.systemObjects.emplace_back(element.CreateChild<SystemObject>());
        object->SetName("tower");
        object->SetQuickParameterValue(PN_FNAM, "tower.3ds");
        object->GetLayout()->setToCentre(Coordinates(3, -4, 1.5));
        object->GetLayout()->setQuickSet(true);
        object->ApplyTransformation(true);
        object->getResponse(NUM_FREQ_2400, PM_MEGA, true)->SetQuickParameterValue(PN_TRANSLOSS, 7.0);
        ASSERT_TRUE(element.ToXml(&saved, false));
    }
    OpticElement loaded;
    ASSERT_TRUE(loaded.FromXml(&saved));
    ASSERT_EQ(loaded.systemObjects.size(), 1U);
    SystemObject& object = *loaded.systemObjects[0];
    EXPECT_EQ(object.GetName(), "tower");
    EXPECT_EQ(object.GetParameterValueOr(PN_FNAM, std::string()), "tower.3ds");
    EXPECT_EQ(object.getParamAtFreq(PN_TRANSLOSS, 2.4e9), 7);
    EXPECT_EQ(Vec3(CoordQUICK(object.position)), (Vec3{3, -4, 1.5}));
    ASSERT_NE(object.importer(), nullptr);
    EXPECT_EQ(object.importer()->fileName(), "tower.3ds");
}

} // namespace
