#include "engine/propagation/HitProfile.h"

#include "engine/base/NumberText.h"
#include "engine/propagation/BeamQUICK.h"

namespace {

constexpr Rgb plainColor = {0, 0, 1};
constexpr Rgb hitColor = {0, 0, 0.9};
constexpr int textPosition = 1;
constexpr int textColor = 3;

/// The entry of a table that runs along a group of keywords.
template <class T, std::size_t size>
T Choose(eParamValue keyword, eParamValue firstKeyword, const T (&table)[size], T fallback) {
    return keyword >= firstKeyword && keyword < firstKeyword + static_cast<int>(size) ? table[keyword - firstKeyword]
                                                                                      : fallback;
}

/// Two hits cannot be further apart than their distances from the centroid add up to, so with the outermost first
/// most pairs need no look.
double LargestDistance(const std::vector<Ray*>& hits, const CoordQUICK& centroid) {
    constexpr double roundingAllowance = 1 + 1e-12;
    // Each end beside its radius, worked out once.
    std::vector<std::pair<double, CoordXYZ>> byRadius;
    for (const Ray* hit : hits) {
        const CoordXYZ end = hit->End();
        if (const double radius = end.diff(centroid); !std::isnan(radius))
            byRadius.emplace_back(radius * roundingAllowance, end);
    }
    std::ranges::sort(byRadius, std::greater(), &std::pair<double, CoordXYZ>::first);

    double largest = 0;
    for (auto a = byRadius.begin(); a != byRadius.end(); ++a) {
        for (auto b = a + 1; b != byRadius.end() && a->first + b->first > largest; ++b)
            largest = std::max(largest, a->second.diff(b->second));
    }
    return largest;
}

HitProfile::Statistics Measure(const std::vector<Ray*>& hits) {
    const auto count = static_cast<double>(hits.size());
    CoordQUICK sum(3);
    for (const Ray* hit : hits)
        sum += hit->End().Quick();

    HitProfile::Statistics result{.centroid = {sum.x / count, sum.y / count, sum.z / count}};
    for (const Ray* hit : hits) {
        const CoordXYZ end = hit->End();
        const double offset = std::hypot(end.x - result.centroid.x, end.y - result.centroid.y);
        result.offsetAverage += offset;
        result.offsetStdev += offset * offset;
        result.offsetMax = std::max(result.offsetMax, offset);
    }
    result.offsetAverage /= count;
    result.offsetStdev = std::sqrt(result.offsetStdev / count);
    result.areaSize = LargestDistance(hits, result.centroid);
    return result;
}

std::string LengthText(double metres) {
    const std::pair<double, const char*> ladder[] = {{metres / 1000, " km"}, {metres, " m"},
                                                     {metres * 1e3, " mm"},  {metres * 1e6, " um"},
                                                     {metres * 1e9, " nm"},  {metres * 1e12, " pm"}};
    for (const auto& [number, unit] : ladder) {
        if (number >= 0.99)
            return FormatGeneral(number) + unit;
    }
    return "<PROFILE_CALC - fail>";
}

} // namespace

HitProfile::HitProfile() {
    renderScale = true;
}

bool HitProfile::Addhit(Ray* ray) {
    hits.push_back(ray);
    return true;
}

bool HitProfile::AddRad(std::unique_ptr<EMRadiation> radiation) {
    radiations.push_back(std::move(radiation));
    return true;
}

bool HitProfile::ClearHits() {
    hits.clear();
    radiations.clear();
    m_surface = {};
    return true;
}

ProfileSettings HitProfile::ReadSettings() const {
    return {
        .type = GetParameterValueOr(PN_PROFTYP, PV_NONE),
        .resolution =
            Choose(GetParameterValueOr(PN_PROFRES, PV_NONE), PV_RESOLUTION_VERY_LOW, {5, 20, 50, 100, 250}, 20),
        .heightRatio = Choose(GetParameterValueOr(PN_PROFHGHTRAT, PV_NONE), PV_PROFILE_HEIGHT_VERY_LOW,
                              {0.0, 0.05, 0.1, 0.2, 0.5}, 0.1),
        .gridSide = 2 * m_statistics.offsetMax,
        .centroid = m_statistics.centroid,
    };
}

bool HitProfile::Evaluate() {
    m_colorScale.reset();
    m_surface = {};
    m_statistics = {};
    if (hits.empty())
        return true;

    m_statistics = Measure(hits);
    std::vector<BeamQUICK*> beams;
    for (const auto& radiation : radiations)
        std::ranges::copy(radiation->GetWorkingBeams(), std::back_inserter(beams));
    const ProfileSettings settings = ReadSettings();
    m_surface = BuildProfileSurface(beams, settings);

    if (TestParameterValue(PN_PROFCOL, PV_TRUE) && settings.type != PV_PROFILE_TRI_RAY_MESH) {
        m_colorScale = std::make_unique<ColorScale>();
        m_colorScale->SetColorScale(GetParameterValueOr(PN_COLSCA, PV_COLORSCALE_RED), PV_COLORSCALE_STEPPED);
        if (m_surface.title) {
            m_colorScale->SetValueMinMax(m_surface.lowValue, m_surface.highValue);
            m_colorScale->SetScale(SCALE_LINEAR);
            m_colorScale->SetTitle(m_surface.title);
        }
    }
    return true;
}

Rgb HitProfile::ColorOf(double level) const {
    if (!m_colorScale)
        return plainColor;
    Rgb color;
    for (std::size_t i = 0; i < color.size(); ++i)
        color[i] = (1 - level) * m_colorScale->minRGB[i] + level * m_colorScale->maxRGB[i];
    return color;
}

std::vector<ProfileVertex> HitProfile::Vertices(eParamValue type) const {
    if (type == PV_PROFILE_PHASE)
        return m_surface.phasePoints;
    std::vector<ProfileVertex> vertices;
    if (type == PV_PROFILE_POINTS) {
        for (const Ray* hit : hits)
            vertices.emplace_back(ProfileVertex{hit->End().Quick()}).position -= m_statistics.centroid;
    } else {
        for (const auto& [a, b, c] : m_surface.flats)
            vertices.insert(vertices.end(), {a, b, b, c, c, a});
    }
    return vertices;
}

bool HitProfile::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    const eParamValue type = GetParameterValueOr(PN_PROFTYP, PV_NONE);
    if (type >= PV_PROFILE_POINTS && type <= PV_PROFILE_TRI_RAY_PHASE_INTERPOLATE_SMOOTH) {
        const std::vector<ProfileVertex> vertices = Vertices(type);
        record->InitQuickLoadPoints(static_cast<int>(vertices.size()), 3, 3, 0);
        for (int number = 0; const auto& [position, level] : vertices) {
            const auto [red, green, blue] = type == PV_PROFILE_POINTS ? hitColor : ColorOf(level);
            record->QuickSetCoord(number, position.x, position.y, position.z);
            record->QuickSetColor(number++, static_cast<float>(red), static_cast<float>(green),
                                  static_cast<float>(blue));
        }
        record->SetType(type <= PV_PROFILE_PHASE ? RenderType::Points : RenderType::Lines);
        record->SetFilled(false);
    }
    record->SetSimRenderID(renderId);
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}

bool HitProfile::ToRenderData(TextRenderData* record) {
    SimObject::ToRenderData(record);
    record->SetPosition(textPosition);
    record->SetColor(textColor);
    record->SetData("Ray Profile\n count = " + std::to_string(hits.size()) + " rays");
    if (hits.size() > 1) {
        record->AddData("\n area Size = " + LengthText(m_statistics.areaSize));
        record->AddData("\n offset Ave = " + LengthText(m_statistics.offsetAverage));
        record->AddData("\n offset Max = " + LengthText(m_statistics.offsetMax));
        record->AddData("\n offset Stdev = " + LengthText(m_statistics.offsetStdev));
    }
    return true;
}

bool HitProfile::ToRenderData(TextRenderList* records) {
    if (auto record = std::make_unique<TextRenderData>(); ToRenderData(record.get()))
        records->push_back(std::move(record));
    SimObject::ToRenderData(records);
    return true;
}
