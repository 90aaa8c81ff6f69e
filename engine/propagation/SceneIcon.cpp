#include "engine/propagation/SceneIcon.h"

#include "engine/geometry/Transformation.h"

namespace {

constexpr std::pair<eParamValue, double> sideMBySystem[] = {
    {PV_TYPE_BUILDING, 1}, {PV_TYPE_URBAN_CITY, 7}, {PV_TYPE_SUBURBAN_CITY, 7}, {PV_TYPE_RURAL_REGION, 25}};

std::optional<double> IconSideM(const SimObject& object) {
    if (const auto* element = dynamic_cast<const Component*>(object.GetParent())) {
        for (const auto& [system, side] : sideMBySystem) {
            if (element->TestParameterValue(PN_SYSTYP, system))
                return side;
        }
    }
    return std::nullopt;
}

void SetPicture(std::span<const std::string_view> picture, ObjectRenderData& record) {
    std::vector<float> texels;
    for (const std::string_view row : picture) {
        for (const char texel : row)
            texels.insert(texels.end(), {0.0F, texel == '#' ? 1.0F : 0.0F, 0.0F});
    }
    record.setTexture(texels.data(), static_cast<int>(picture.front().size()), static_cast<int>(picture.size()));
}

} // namespace

bool DrawSceneIcon(SimObject& object, std::span<const std::string_view> picture, bool mirrored,
                   ObjectRenderData& record) {
    const std::optional<double> side = IconSideM(object);
    if (!side)
        return false;
    object.UpdateLayout();
    const CoordQUICK centre = object.GetGlobalTransformation()->TransformPoint({0, 0, 0});
    const double up = *side / 2;
    const double right = mirrored ? -up : up;

    record.InitQuickLoadPoints(4, 3, 0, 0);
    record.QuickSetCoord(0, centre.x - right, centre.y + up, centre.z);
    record.QuickSetCoord(1, centre.x + right, centre.y + up, centre.z);
    record.QuickSetCoord(2, centre.x + right, centre.y - up, centre.z);
    record.QuickSetCoord(3, centre.x - right, centre.y - up, centre.z);
    SetPicture(picture, record);
    record.renderGroup = RenderGroup::Structures;
    record.SetType(RenderType::Quads);
    record.SetFilled(true);
    record.SetBlended(false);
    record.SetSimRenderID(object.GetRenderID());
    record.SetMouseSensitive(true);
    record.SetUnderMouse(false);
    record.SetAsOverlay(true);
    return true;
}
