#pragma once

#include "app/document/file/XmlFields.h"
#include "app/document/plan/Catalogues.h"

// The text forms that barriers share with barrier types.

/// Metres, or a percentage followed by "%".
QString FieldText(const PlanLength& length);
bool ParseField(const QString& text, PlanLength& length);

/// A row of the material table, written as the material's name; the empty name is kNoMaterial.
struct MaterialField {
    int& row;
};
QString FieldText(const MaterialField& material);
bool ParseField(const QString& text, MaterialField& material);

void ShapeFields(auto field, BarrierTypeInfo& shape) {
    MaterialField horizontal{shape.horzMaterial}, vertical{shape.vertMaterial};
    field("horzMaterial", horizontal);
    field("vertMaterial", vertical);
    field("height", shape.height);
    field("thickness", shape.thickness);
    field("elevation", shape.elevation);
}

void CheckShape(XmlInput& xml, const BarrierTypeInfo& shape);
