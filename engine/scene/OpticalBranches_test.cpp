#include "engine/fdtd/FDTDWrapper.h"
#include "engine/import/Importer.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/RadiationPattern.h"
#include "engine/scene/ElementPresets.h"
#include "engine/scene/SceneTesting_test.h"
#include "engine/structures/Medium.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

namespace {

std::vector<Volume*> OwnVolumes(const OpticElement& element) {
    std::vector<Volume*> own;
    for (Volume* volume : element.volumes) {
        if (volume != Volume::Default())
            own.push_back(volume);
    }
    return own;
}

int ChildrenOfType(const SimObject& parent, std::string_view type) {
    return static_cast<int>(
        std::ranges::count_if(parent.Children(), [&](const SimObject* child) { return child->TestType(type); }));
}

/// What the element lists and what it holds as children agree.
void ExpectParts(const OpticElement& element, int sources, const std::string& surfaces, const std::string& volumes) {
    EXPECT_EQ(element.sources.size(), static_cast<std::size_t>(sources));
    EXPECT_EQ(Names(element.interfaces), surfaces);
    EXPECT_EQ(Names(OwnVolumes(element)), volumes);
    EXPECT_EQ(ChildrenOfType(element, "EMSource"), sources);
    EXPECT_EQ(ChildrenOfType(element, "Interface"), static_cast<int>(element.interfaces.size()));
    EXPECT_EQ(ChildrenOfType(element, "Volume"), static_cast<int>(OwnVolumes(element).size()));
}

OpticElement& Make(TestFloor& floor, int preset) {
    auto* element = dynamic_cast<OpticElement*>(Act(SceneOf(floor), ACTTYPE_NEW_ELEMENT, preset));
    EXPECT_NE(element, nullptr) << preset;
    return *element;
}

TEST(OpticalPresets, EachBuildsItsPartsOnceHoweverOftenItIsRefreshed) {
    TestFloor floor;
    const struct {
        std::vector<int> presets;
        int sources;
        const char* surfaces;
        const char* volumes;
    } families[] = {
        {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1, "", ""},
        {{15, 16, 17, 18, 19}, 0, "interface1", ""},
        {{22, 23, 24, 25, 26, 27, 28, 29}, 0, "inerface1 inerface2", "vol2"},
        {{32, 33, 34, 35, 36, 37, 38, 39}, 0, "face1 face2 guide", "vol2"},
        {{42}, 0, "face1", "vol2"},
        {{43, 44}, 0, "face1 face2 guide", "vol2"},
        {{54}, 0, "interface1", ""},
    };
    for (const auto& [presets, sources, surfaces, volumes] : families) {
        for (const int preset : presets) {
            SCOPED_TRACE(preset);
            OpticElement& element = Make(floor, preset);
            ExpectParts(element, sources, surfaces, volumes);
            for (int refresh = 0; refresh < 2; ++refresh) {
                EXPECT_TRUE(element.QuickSetToChildren(false));
                ExpectParts(element, sources, surfaces, volumes);
            }
        }
    }
}

TEST(OpticalPresets, AnFdtdVolumeHasOneGridOfWholeCells) {
    TestFloor floor;
    // Each preset's size is fifty of its gaps: 5 um in 100 nm, and so on up to 500 mm in 10 mm.
    for (const int preset : {57, 58, 59, 60, 61, 62}) {
        SCOPED_TRACE(preset);
        OpticElement& element = Make(floor, preset);
        for (int refresh = 0; refresh < 3; ++refresh) {
            ASSERT_EQ(element.fdtdVolumes.size(), 1U);
            EXPECT_EQ(ChildrenOfType(element, "FDTDWrapper"), 1);
            const FDTDWrapper& volume = *element.fdtdVolumes[0];
            EXPECT_EQ(volume.dim, (std::array{50, 50, 50}));
            EXPECT_NE(volume.grid, nullptr);
            EXPECT_DOUBLE_EQ(volume.size[2], Number(element, PN_SIZ));
            element.QuickSetToChildren(false);
        }
    }

    // Three tenths in tenths is three cells, and a flat volume is one cell deep.
    OpticElement& element = Make(floor, NEW_FDTD_VOLUME_1MM);
    ApplySettings(element, {{PN_SIZ, 0.3}, {PN_FDTDGAP, 0.1}, {PN_FDTDDIM, NUM_DIM_2D}});
    element.QuickSetToChildren(true);
    ASSERT_EQ(element.fdtdVolumes.size(), 1U);
    EXPECT_EQ(element.fdtdVolumes[0]->dim, (std::array{3, 3, 1}));
    EXPECT_EQ(element.fdtdVolumes[0]->size, (std::array{0.3, 0.3, 0.0}));

    // Without a gap there is no grid to make.
    element.UpdateParameterValue(PN_FDTDGAP, -0.1);
    element.QuickSetToChildren(true);
    ASSERT_EQ(element.fdtdVolumes.size(), 1U);
    EXPECT_EQ(element.fdtdVolumes[0]->grid, nullptr);
}

TEST(OpticalPresets, ALensHasTheRadiiOfTheLensmakersFormula) {
    TestFloor floor;
    OpticElement& lens = Make(floor, NEW_LENS_DCX_SPHERICAL);
    // 10 mm at F 2 of glass of index 2.50409: f = 20 mm, R = 2 (n - 1) f, and the sag of a 5 mm half aperture.
    const double radiusM = 2 * 1.50409 * 0.02;
    const double sagM = radiusM - std::sqrt(radiusM * radiusM - 0.005 * 0.005);
    EXPECT_NEAR(radiusM, 60.164e-3, 1e-6);
    EXPECT_NEAR(sagM, 0.2081e-3, 1e-7);
    for (int refresh = 0; refresh < 2; ++refresh) {
        ASSERT_EQ(lens.interfaces.size(), 2U);
        const Interface& front = *lens.interfaces[0];
        const Interface& back = *lens.interfaces[1];
        EXPECT_NEAR(Number(front, PN_SPHERRAD), radiusM, 1e-6);
        EXPECT_NEAR(Number(back, PN_SPHERRAD), radiusM, 1e-6);
        EXPECT_NEAR(Number(front, PN_SURFOFFSET), sagM, 1e-7);
        EXPECT_NEAR(Number(back, PN_SURFOFFSET), -sagM, 1e-7);
        EXPECT_EQ(Number(front, PN_FACEMULT), 1);
        EXPECT_EQ(Number(back, PN_FACEMULT), -1);
        EXPECT_EQ(Number(front, PN_FNUM), 1);
        ASSERT_EQ(OwnVolumes(lens).size(), 1U);
        EXPECT_EQ(OwnVolumes(lens)[0]->GetMedium()->GetName(), "Glass (ITU)");
        EXPECT_EQ(front.volume1, OwnVolumes(lens)[0]);
        EXPECT_EQ(front.volume2, Volume::Default());
        lens.QuickSetToChildren(false);
    }

    // A plano lens has half the radius and a flat back.
    OpticElement& plano = Make(floor, NEW_LENS_PCX_SPHERICAL);
    EXPECT_NEAR(Number(*plano.interfaces[0], PN_SPHERRAD), radiusM / 2, 1e-6);
    EXPECT_EQ(Keyword(*plano.interfaces[1], PN_SURFSHAP), PV_SURFACE_FLAT);
    EXPECT_EQ(plano.interfaces[1]->GetParameterp(PN_FACEMULT), nullptr);
}

TEST(OpticalPresets, ALensThatCannotBeMadeIsRefusedBeforeAnyPart) {
    TestFloor floor;
    const struct {
        const char* medium;
        double fNumber;
        eParamValue aperture;
        bool made;
    } cases[] = {
        {"Glass (ITU)", 0.2, PV_APERTURE_CIRCLE, true},
        {"Unobtainium", 2, PV_APERTURE_CIRCLE, false},
        {"Vacuum/ air", 2, PV_APERTURE_CIRCLE, false},
        // R = 2 (n - 1) F d must reach the half aperture: d / 2 across, or d / sqrt 2 to the corner of a square.
        {"Glass (ITU)", 0.1, PV_APERTURE_CIRCLE, false},
        {"Glass (ITU)", 0.2, PV_APERTURE_SQUARE, false},
    };
    for (const auto& [medium, fNumber, aperture, made] : cases) {
        SCOPED_TRACE(std::string(medium) + " " + std::to_string(fNumber));
        OpticElement& lens = Make(floor, NEW_LENS_DCX_SPHERICAL);
        ApplySettings(lens, {{PN_MED, medium}, {PN_FNUM, fNumber}, {PN_APSHAP, aperture}});
        EXPECT_EQ(lens.QuickSetToChildren(true), made);
        ExpectParts(lens, 0, made ? "inerface1 inerface2" : "", made ? "vol2" : "");
        for (const Interface* face : lens.interfaces)
            EXPECT_TRUE(std::isfinite(Number(*face, PN_SURFOFFSET)));
    }
    OpticElement& lens = Make(floor, NEW_LENS_DCX_SPHERICAL);
    lens.RemoveParameter(PN_MED);
    EXPECT_FALSE(lens.QuickSetToChildren(true));
    ExpectParts(lens, 0, "", "");
}

TEST(OpticalPresets, ASteppedWaveguideRisesInIndexTowardsItsAxis) {
    TestFloor floor;
    OpticElement& guide = Make(floor, NEW_WAVEGUIDE_CIRCLE_10MM);
    for (const eParamName name : {PN_VOLTYP, PN_VOLSTEPS, PN_RINDPROF, PN_RINDMIN, PN_RINDMAX, PN_RINDPEAKWID,
                                  PN_RINDOFFSET, PN_RINDPROFPARAM, PN_VOLSTEPDIST})
        EXPECT_NE(guide.GetParameterp(name), nullptr) << name;
    EXPECT_DOUBLE_EQ(Number(guide, PN_VOLSTEPDIST), 100e-6);
    EXPECT_EQ(Number(*guide.interfaces[0], PN_SURFOFFSET), -0.005);
    EXPECT_EQ(Number(*guide.interfaces[2], PN_EXTLENGTH), 0.01);

    guide.UpdateParameterValue(PN_VOLTYP, PV_VOLUME_STEPPED);
    ASSERT_TRUE(guide.QuickSetToChildren(true));
    const std::vector<Volume*> steps = OwnVolumes(guide);
    ASSERT_EQ(steps.size(), 5U);
    EXPECT_EQ(Names(guide.interfaces), "face1 face2 guide face1 face2 internal1 face1 face2 internal2 "
                                       "face1 face2 internal3 face1 face2 internal4");
    Volume* outside = Volume::Default();
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(steps[k]->getRefIndex(), 1.1 + 0.2 * k, 1e-12) << k;
        const Interface& wall = *guide.interfaces[3 * k + 2];
        EXPECT_EQ(wall.volume1, k == 0 ? outside : steps[k - 1]) << k;
        EXPECT_EQ(wall.volume2, steps[k]) << k;
        EXPECT_NEAR(Number(*guide.interfaces[3 * k], PN_APSIZEOUT), 0.001 * (1 - k / 5.0), 1e-15) << k;
    }
    guide.UpdateParameterValue(PN_VOLTYP, PV_VOLUME_HOLLOW);
    EXPECT_TRUE(guide.QuickSetToChildren(true));
    ExpectParts(guide, 0, "", "");
}

TEST(OpticalPresets, MirrorsDetectorsAndObjectsTakeTheirShapes) {
    TestFloor floor;
    OpticElement& mirror = Make(floor, NEW_MIRROR_CV_SPHERICAL);
    ApplySettings(mirror, {{PN_SIZ, 0.5}, {PN_FNUM, 2.0}});
    mirror.QuickSetToChildren(true);
    EXPECT_EQ(Number(*mirror.interfaces[0], PN_SPHERRAD), 2);
    EXPECT_TRUE(mirror.interfaces[0]->reflectOn);
    mirror.RemoveParameter(PN_REFLECT);
    mirror.QuickSetToChildren(false);
    EXPECT_FALSE(mirror.interfaces[0]->reflectOn);

    const OpticElement& detector = Make(floor, NEW_DETECTOR);
    EXPECT_EQ(Keyword(*detector.interfaces[0], PN_SURFSHAP), PV_SURFACE_FLAT);
    EXPECT_NE(detector.interfaces[0]->detection, nullptr);

    OpticElement& cylinder = Make(floor, NEW_OBJECT_CYLINDER);
    ApplySettings(cylinder, {{PN_SIZ, 2.0}, {PN_SHAPRATIO3, 3.0}});
    cylinder.QuickSetToChildren(false);
    EXPECT_EQ(Number(*cylinder.interfaces[0], PN_SURFOFFSET), 3);
    EXPECT_EQ(Number(*cylinder.interfaces[1], PN_SURFOFFSET), -3);
    EXPECT_EQ(Number(*cylinder.interfaces[2], PN_EXTLENGTH), 6);
    EXPECT_EQ(OwnVolumes(cylinder)[0]->radius, 1);
    EXPECT_EQ(OwnVolumes(cylinder)[0]->GetMedium()->GetName(), "Glass (ITU)");
}

TEST(OpticalPresets, ASourceIsGivenTheShapeThatItsKindNeeds) {
    TestFloor floor;
    OpticElement& plane = Make(floor, NEW_SOURCE_PLANAR_SQUARE);
    plane.RemoveParameter(PN_SIZ);
    for (const eParamName patternUse : {PN_RPATAPP_ARRAY, PN_RPATAPP_SRC, PN_RPATAPP_TORAYS})
        plane.RemoveParameter(patternUse);
    plane.QuickSetToChildren(true);
    ASSERT_EQ(plane.sources.size(), 1U);
    EXPECT_EQ(Number(*plane.sources[0], PN_SIZ), 10);
    ASSERT_NE(plane.radPattern, nullptr);
    EXPECT_EQ(Number(*plane.radPattern, PN_SIZ), 10);
    EXPECT_EQ(Keyword(*plane.radPattern, PN_RPAT), PV_NONE);
    for (const eParamName patternUse : {PN_RPATAPP_ARRAY, PN_RPATAPP_SRC, PN_RPATAPP_TORAYS})
        EXPECT_EQ(Keyword(plane, patternUse), PV_FALSE) << patternUse;
    EXPECT_EQ(plane.GetParameterp(PN_SIZ), nullptr);

    OpticElement& point = Make(floor, NEW_SOURCE_POINT_90DEG);
    point.RemoveParameter(PN_ANG);
    point.QuickSetToChildren(true);
    EXPECT_EQ(Number(point, PN_ANG), 15);
    EXPECT_EQ(Number(*point.sources[0], PN_ANG), 15);
    EXPECT_EQ(Keyword(*point.sources[0], PN_TYP), PV_SOURCE_POINT);
    EXPECT_EQ(point.sources[0]->GetName(), "tx" + std::to_string(EMSource::sourceList().size()));
}

TEST(OpticalPresets, AnImporterElementHoldsOneImporterOfItsFile) {
    TestFloor floor;
    OpticElement& element = *SceneOf(floor).opticElements.emplace_back(SceneOf(floor).CreateChild<OpticElement>());
    ApplySettings(element, {{PN_TYP, PV_TYPE_IMPORTER}, {PN_FNAM, "tower.obj"}});
    for (const bool rebuild : {true, false, false}) {
        element.QuickSetToChildren(rebuild);
        ASSERT_EQ(element.importers.size(), 1U);
        EXPECT_EQ(ChildrenOfType(element, "Importer"), 1);
        EXPECT_EQ(element.importers[0]->GetName(), "imp1");
        EXPECT_EQ(element.importers[0]->fileName(), "tower.obj");
    }
}

TEST(OpticalPresets, VolumesTakeTheSurfacesAndSourcesThatNameThem) {
    TestFloor floor;
    OpticElement& guide = Make(floor, NEW_WAVEGUIDE_SQUARE_2MM);
    OpticElement& source = Make(floor, NEW_SOURCE_POINT_45DEG);
    Volume& core = *OwnVolumes(guide)[0];
    core.SetQuickParameterValue(PN_NAM, "core");
    core.SetQuickParameterValue(PN_MED, "Brick (ITU)");
    auto* loose = guide.interfaces.emplace_back(guide.CreateChild<Interface>());
    for (const auto& [index, named] : {std::pair{0, "elsewhere"}, {1, "core"}, {2, "core"}})
        loose->SetQuickParameterValue(PN_VOL, named, PU_NON, PM_ONE, index);
    ASSERT_EQ(loose->GetCount(PN_VOL), 3);
    EMSource& tx = *source.sources[0];
    guide.sources.push_back(&tx);
    tx.SetQuickParameterValue(PN_VOL, "core");

    const std::size_t bounded = core.Interfaces().size();
    for (int run = 0; run < 2; ++run)
        EXPECT_TRUE(guide.QuickSetFromChildren());
    EXPECT_EQ(core.Interfaces().size(), bounded + 1);
    EXPECT_EQ(std::ranges::count(core.Interfaces(), loose), 1);
    EXPECT_EQ(tx.GetVolume(), &core);
    EXPECT_EQ(core.GetMedium()->GetName(), "Brick (ITU)");
    EXPECT_EQ(loose->volume1, &core);
    guide.sources.clear();
    tx.SetVolume(Volume::Default());
}

} // namespace
