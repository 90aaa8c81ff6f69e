#include "app/document/plan/Catalogues.h"

#include "app/document/plan/PlanFields.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

/// Takes off the last-digit error of going to percent and back, so that 2.1 m stays 2.1 m.
double Tidy(double value) {
    constexpr double kSteps = 1e12;
    const double tidy = std::round(value * kSteps) / kSteps;
    return std::isfinite(tidy) ? tidy : value;
}

std::vector<MaterialInfo> LoadMaterials() {
    QFile file(":/data/Materials.xml");
    file.open(QIODevice::ReadOnly);
    XmlInput xml(file.readAll());
    xml.EnterRoot();
    std::vector<MaterialInfo> materials;
    xml.ForEach("material", [&] {
        MaterialInfo& material = materials.emplace_back();
        QString core;
        const auto field = xml.Attributes();
        field("name", material.name);
        field("displayName", material.displayName);
        field("ogreMaterial", material.ogreMaterial);
        field("core", core);
        material.core = core == "T";
    });
    return materials;
}

void TypeFields(auto field, BarrierTypeInfo& type) {
    field("id", type.type);
    field("name", type.name);
    ShapeFields(field, type);
}

} // namespace

const std::vector<MaterialInfo>& MaterialTable() {
    static const std::vector<MaterialInfo> table = LoadMaterials();
    return table;
}

int MaterialRow(const QString& name) {
    const auto found = std::ranges::find(MaterialTable(), name.toLower(), &MaterialInfo::name);
    return found == MaterialTable().end() ? 0 : static_cast<int>(found - MaterialTable().begin());
}

double PlanLength::Metres(double ceilingHeight) const {
    return percent ? Tidy(value / 100 * ceilingHeight) : value;
}

PlanLength PlanLength::FromMetres(double metres, bool percent, double ceilingHeight) {
    // Without a ceiling no percentage gives the length back, so it is kept in metres.
    if (!percent || !(ceilingHeight > 0))
        return {metres, false};
    return {Tidy(metres / ceilingHeight * 100), true};
}

_Barrier BarrierTypeInfo::ToBarrier(double ceilingHeight) const {
    _Barrier barrier;
    barrier.type = type;
    barrier.horzMaterial = horzMaterial;
    barrier.vertMaterial = vertMaterial;
    barrier.height = height.Metres(ceilingHeight);
    barrier.heightInPercent = height.percent;
    barrier.thickness = thickness;
    barrier.elevation = elevation.Metres(ceilingHeight);
    barrier.elevationInPercent = elevation.percent;
    return barrier;
}

BarrierTypeInfo BarrierTypeInfo::FromBarrier(const QString& name, const _Barrier& barrier, double ceilingHeight) {
    return {name,
            barrier.type,
            barrier.horzMaterial,
            barrier.vertMaterial,
            PlanLength::FromMetres(barrier.height, barrier.heightInPercent, ceilingHeight),
            barrier.thickness,
            PlanLength::FromMetres(barrier.elevation, barrier.elevationInPercent, ceilingHeight)};
}

const std::vector<BarrierTypeInfo>& BarrierTypes() {
    static const std::vector<BarrierTypeInfo> builtIn = [] {
        std::vector<BarrierTypeInfo> types;
        if (const Status status = LoadBarrierTypes(":/data/BarrierTypes.xml", types); !status)
            qFatal("%s", qPrintable(status.Message()));
        return types;
    }();
    return builtIn;
}

const BarrierTypeInfo& BarrierTypeDefaults(BarrierType type) {
    const auto found = std::ranges::find(BarrierTypes(), type, &BarrierTypeInfo::type);
    return found == BarrierTypes().end() ? BarrierTypes().front() : *found;
}

QString CustomBarrierTypesPath() {
    const QString chosen = CConfig::GetCustomBarrierTypesFile();
    return chosen.isEmpty() ? AppDataFolder() + "/CustomBarrierTypes.xml" : chosen;
}

Status LoadBarrierTypes(const QString& path, std::vector<BarrierTypeInfo>& types) {
    const auto refuse = [&path](const QString& fault) {
        return Status::Failure(
            QObject::tr("The barrier types in %1 could not be read: %2.\nMend or remove the file.").arg(path, fault));
    };
    QFile file(path);
    std::vector<BarrierTypeInfo> read;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return refuse(file.errorString());
        XmlInput xml(file.readAll());
        xml.EnterRoot();
        xml.Require(xml.At("barrierTypes"), QObject::tr("the root element is not \"barrierTypes\""));
        xml.ForEach("barrierType", [&] {
            BarrierTypeInfo& type = read.emplace_back();
            TypeFields(xml.Attributes(), type);
            type.name = type.name.trimmed();
            CheckShape(xml, type);
        });
        if (const QString fault = xml.Finish(); !fault.isEmpty())
            return refuse(fault);
    }
    types = std::move(read);
    return Status::Ok();
}

Status SaveCustomBarrierTypes(const QString& path, const std::vector<BarrierTypeInfo>& types) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("barrierTypes");
    for (BarrierTypeInfo type : types) {
        xml.writeEmptyElement("barrierType");
        TypeFields(AsAttributes(xml), type);
    }
    xml.writeEndDocument();
    return WriteFileAtomically(path, text);
}
