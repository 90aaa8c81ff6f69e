#include "app/predict/scene/BarrierTextures.h"

#include <QPainter>

namespace {

constexpr int kSize = 64;
/// A face shows a mirrored texture from its centre out to here; the pixels before it are never seen.
constexpr int kEdge = 6;

QColor SubstanceColour(const QString& substance) {
    static const std::map<QString, QColor> colours{
        {"brick", {196, 98, 72}},      {"ceiling board", {240, 238, 228}}, {"chipboard", {222, 190, 134}},
        {"concrete", {176, 178, 180}}, {"floorboard", {190, 140, 90}},     {"glass", {150, 205, 240, 130}},
        {"metal", {150, 166, 188}},    {"plasterboard", {244, 236, 214}},  {"wood", {186, 128, 70}}};
    const auto found = colours.find(substance);
    return found != colours.end() ? found->second : QColor(200, 200, 200);
}

void DrawCourses(QPainter& painter, int courseHeight, int unitLength, const QColor& joint) {
    for (int course = 0; course * courseHeight < kSize; ++course) {
        const int top = course * courseHeight;
        painter.fillRect(0, top, kSize, 1, joint);
        for (int left = course % 2 * unitLength / 2; left < kSize; left += unitLength)
            painter.fillRect(left, top, 1, courseHeight, joint);
    }
}

void DrawSurface(QPainter& painter, const QString& substance, const QColor& colour) {
    painter.fillRect(0, 0, kSize, kSize, colour);
    if (substance == "brick")
        DrawCourses(painter, 8, 16, {214, 200, 186});
    else if (substance == "floorboard" || substance == "wood")
        DrawCourses(painter, 16, 64, colour.darker(118));
    else if (substance == "concrete")
        DrawCourses(painter, 32, 64, colour.darker(112));
}

void DrawWindow(QPainter& painter, const QColor& glass) {
    const QColor frame(250, 250, 250);
    painter.fillRect(0, 0, kSize, kSize, frame);
    painter.fillRect(kEdge + 6, kEdge + 5, kSize - kEdge - 8, kSize, QColor(glass.red() - 50, glass.green() - 20, 250));
}

void DrawDoor(QPainter& painter, const QColor& colour) {
    painter.fillRect(0, 0, kSize, kSize, colour.darker(150));
    painter.fillRect(kEdge + 6, kEdge + 3, kSize, kSize, colour);
    painter.fillRect(kEdge + 18, kEdge + 11, 34, 41, colour.darker(122));
}

void DrawCabinetFace(QPainter& painter, const QColor& colour) {
    painter.fillRect(0, 0, kSize, kSize, colour.darker(140));
    painter.fillRect(kEdge + 3, kEdge + 3, kSize - kEdge - 4, kSize, colour);
    painter.fillRect(kSize - 9, kSize - 7, 3, 7, QColor(60, 60, 60));
}

void DrawTableLegs(QPainter& painter, const QColor& colour) {
    painter.fillRect(0, 0, kEdge + 7, kSize, colour);
}

void DrawDeskLegs(QPainter& painter, const QColor& colour) {
    DrawTableLegs(painter, colour);
    painter.fillRect(0, kSize - 18, kSize, 18, colour.darker(115));
}

struct ObjectPicture {
    const char* suffix;
    void (*draw)(QPainter&, const QColor&);
};

constexpr ObjectPicture kObjectPictures[] = {{" window", DrawWindow},
                                             {" door", DrawDoor},
                                             {" cabinet face", DrawCabinetFace},
                                             {" table legs", DrawTableLegs},
                                             {" desk legs", DrawDeskLegs}};

} // namespace

BarrierTexture DrawBarrierTexture(const QString& materialName) {
    BarrierTexture texture{QImage(kSize, kSize, QImage::Format_ARGB32)};
    texture.picture.fill(Qt::transparent);
    if (materialName == "blank")
        return texture;

    const auto object = std::ranges::find_if(
        kObjectPictures, [&](const ObjectPicture& picture) { return materialName.endsWith(picture.suffix); });
    texture.isSurface = object == std::end(kObjectPictures);
    const QString substance = texture.isSurface ? materialName : materialName.chopped(int(qstrlen(object->suffix)));
    const QColor colour = SubstanceColour(substance);
    texture.isTranslucent = colour.alpha() < 255;

    QPainter painter(&texture.picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (texture.isSurface)
        DrawSurface(painter, substance, colour);
    else
        object->draw(painter, colour);
    painter.end();
    return texture;
}
