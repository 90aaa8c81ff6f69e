#include "app/document/plan/PlanFields.h"

QString FieldText(const PlanLength& length) {
    return FieldText(length.value) + (length.percent ? "%" : "");
}

bool ParseField(const QString& text, PlanLength& length) {
    const QString number = text.trimmed();
    length.percent = number.endsWith('%');
    return ParseField(length.percent ? number.chopped(1) : number, length.value);
}

QString FieldText(const MaterialField& material) {
    const bool known = material.row >= 0 && material.row < std::ssize(MaterialTable());
    return known ? MaterialTable()[material.row].name : QString();
}

bool ParseField(const QString& text, MaterialField& material) {
    material.row = text.trimmed().isEmpty() ? kNoMaterial : MaterialRow(text.trimmed());
    return true;
}

void CheckShape(XmlInput& xml, const BarrierTypeInfo& shape) {
    xml.Require(shape.type >= BarrierType::Wall && shape.type <= BarrierType::Door,
                QObject::tr("there is no barrier type %1").arg(static_cast<int>(shape.type)));
    xml.Require(shape.height.value >= 0 && shape.thickness >= 0, QObject::tr("a barrier has a negative size"));
}
