#pragma once

#include "app/document/plan/CBarriers.h"
#include "app/shell/base/Status.h"

#include <vector>

struct MaterialInfo {
    QString name;        ///< lower case; files and the server know a material by it
    QString displayName; ///< empty for the rows that only serve drawing
    QString ogreMaterial;
    bool core = false; ///< furniture can be made of it
};

/// Barriers refer to materials by their row here.
const std::vector<MaterialInfo>& MaterialTable();
/// Row 0 for an unknown name.
int MaterialRow(const QString& name);

/// A length in metres, or a percentage of the ceiling's height.
struct PlanLength {
    double value = 0;
    bool percent = false;

    double Metres(double ceilingHeight) const;
    static PlanLength FromMetres(double metres, bool percent, double ceilingHeight);
    bool operator==(const PlanLength&) const = default;
};

/// The values that a new barrier starts with. Shared by all surveys, so percentages stay percentages.
struct BarrierTypeInfo {
    QString name;
    BarrierType type = BarrierType::Wall; ///< of a custom type, the one it is based on
    int horzMaterial = kNoMaterial;
    int vertMaterial = kNoMaterial;
    PlanLength height;
    double thickness = 0;
    PlanLength elevation;

    /// A barrier without id or position.
    _Barrier ToBarrier(double ceilingHeight) const;
    static BarrierTypeInfo FromBarrier(const QString& name, const _Barrier& barrier, double ceilingHeight);
    bool operator==(const BarrierTypeInfo&) const = default;
};

/// The built-in types, in the order in which they are offered.
const std::vector<BarrierTypeInfo>& BarrierTypes();
const BarrierTypeInfo& BarrierTypeDefaults(BarrierType type);

/// The file of the user's own types.
QString CustomBarrierTypesPath();
/// A missing file is an empty list. On failure `types` is left as it was.
Status LoadBarrierTypes(const QString& path, std::vector<BarrierTypeInfo>& types);
Status SaveCustomBarrierTypes(const QString& path, const std::vector<BarrierTypeInfo>& types);
