#pragma once

#include "engine/geometry/ColorScale.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/Profile.h"
#include "engine/propagation/ProfileSurface.h"

#include <memory>
#include <vector>

/// The hits of one detector, their spread, and a drawing of them of the kind that PN_PROFTYP chooses.
class HitProfile : public Profile {
public:
    /// In metres. Offsets are from the centroid, in the x-y plane.
    struct Statistics {
        CoordQUICK centroid{3};
        double areaSize = 0; ///< The largest distance between two hits.
        double offsetAverage = 0;
        double offsetMax = 0;
        double offsetStdev = 0; ///< The root mean square.
    };

    HitProfile();

    /// The ray belongs to a beam of one of the radiations.
    bool Addhit(Ray* ray);
    bool AddRad(std::unique_ptr<EMRadiation> radiation);
    /// The statistics and the colour scale stay until the next evaluation.
    bool ClearHits();
    bool Evaluate();

    const Statistics& GetStatistics() const { return m_statistics; }
    const ProfileSurface& GetSurface() const { return m_surface; }
    /// Null unless the last evaluation was coloured.
    const ColorScale* GetColorScale() const { return m_colorScale.get(); }

    using Profile::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(TextRenderData* record) override;
    bool ToRenderData(TextRenderList* records) override;

private:
    ProfileSettings ReadSettings() const;
    Rgb ColorOf(double level) const;
    std::vector<ProfileVertex> Vertices(eParamValue type) const;

    std::vector<Ray*> hits;
    std::vector<std::unique_ptr<EMRadiation>> radiations;
    Statistics m_statistics;
    ProfileSurface m_surface;
    std::unique_ptr<ColorScale> m_colorScale;
};
