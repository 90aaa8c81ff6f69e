#pragma once

#include "engine/geometry/Array.h"
#include "engine/propagation/PatternFile.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The gain of an antenna in each direction: omnidirectional, a dipole, a beam given by its half-power widths, or
/// cuts read from a file. Unless PN_RPATAX says otherwise the axis is +z and the boresight +x.
class RadiationPattern : public Component {
public:
    /// As a beam width: no fall-off in that plane.
    static constexpr double noFallOff = -1;

    RadiationPattern();
    RadiationPattern(const RadiationPattern&) = delete;

    /// Reads the parameters and the pattern file when they have changed. False when the file is malformed; the next
    /// call then tries again.
    bool checkParams() override;
    bool print() { return checkParams(); }

    /// The gain in dB towards a direction of the scene, which need not be a unit vector. False, giving the maximum
    /// gain, when the pattern is of no known kind or its file is malformed.
    bool getIntensityDB(const VectorQUICK& direction, double& gainDb);
    bool getIntensityDB(const MatrixTemplate<double>& direction, double& gainDb);
    bool getIntensityDB(const MatrixTemplate<double>* direction, double& gainDb) {
        return getIntensityDB(*direction, gainDb);
    }
    double GetMaxGainDb() const { return gainMax; }

    /// Appends, for each direction of the pattern's own frame, the radius at which to draw it.
    bool getIntensitiesDB(const std::vector<Coordinates*>& directions, std::vector<double>& values);
    bool getIntensitiesDB(const std::vector<VectorQUICK>& directions, std::vector<double>& values);
    /// The directions to draw and the triangles between them, which stay the pattern's.
    bool getPatternDirSet(std::vector<Coordinates*>& directions, std::vector<triLink*>& triangles);
    /// The same as plain values.
    std::optional<ArrayPositions> getPatternDirSet();

    /// The members of this array add their array factor. It is not owned, and may be null.
    bool setRadPatternArray(Array* array);

private:
    struct Axes {
        DirQUICK main;
        DirQUICK reference;
    };

public:
    /// The gains of the pattern as it stands, which several threads may ask at once: getIntensityDB with what that
    /// reads of the parameters, the axes and the bound array read beforehand. The pattern must outlive it unchanged.
    class Gains {
    public:
        /// As getIntensityDB.
        bool Db(const VectorQUICK& direction, double& gainDb) const;

    private:
        friend RadiationPattern;
        explicit Gains(const RadiationPattern& pattern) : m_pattern(&pattern) {}

        const RadiationPattern* m_pattern;
        bool m_read = false;
        Axes m_axes;
        std::vector<CoordQUICK> m_members;
        CoordQUICK m_steering{3};
    };
    Gains FixedGains();

    static bool isPatternFile(std::string_view fileName);
    const PatternCuts& GetCuts() const { return m_cuts; }

protected:
    void ChildrenRemoved() override;

private:
    bool ReadPatternFile();
    void SetAxis(Direction*& axis, const VectorQUICK& value);
    void SetUpDirectionArray();
    double DipoleGainDb(const VectorQUICK& direction, const Axes& axes, double alongAxisDb) const;
    double BeamGainDb(const VectorQUICK& direction, const Axes& axes) const;
    double FileRatio(const VectorQUICK& direction, const Axes& axes) const;
    /// The gain once the pattern's parameters are read, starting from `gainDb` at the maximum; the members and the
    /// steering direction are those of the bound array.
    template <class Members>
    bool GainDb(const VectorQUICK& direction, const Axes& axes, const Members& members, const VectorQUICK& steering,
                double& gainDb) const;
    /// The bound array's members, borrowed from it; empty without members or a direction.
    std::span<Coordinates* const> BoundMembers();

    Axes m_ownAxes;
    /// Children, so that they turn with the element that carries the antenna.
    Direction* mainAxis = nullptr;
    Direction* refAxis = nullptr;
    Array* directionArray = nullptr;
    Array* boundArray = nullptr;

    eParamValue patternType = PV_NONE;
    double gainMax = 1;
    double gainMin = 1;
    double halfBeamWidthHoriz = noFallOff; ///< Degrees between the two half-power points.
    double halfBeamWidthVert = noFallOff;
    double radSourceSize = 0.5; ///< The dipole's length in wavelengths.
    double patternSize = 1;
    double wavelength = -1;
    std::string patternFileName;
    PatternCuts m_cuts;
    /// Kept from one gain to the next, so that asking for each ray's gain allocates nothing.
    std::vector<Coordinates*> m_members;
};
