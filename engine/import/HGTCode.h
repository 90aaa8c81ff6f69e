#pragma once

#include "engine/import/ModelBase.h"

#include <utility>
#include <vector>

/// Reads an SRTM height tile of 1201 x 1201 samples (big-endian signed 16-bit metres, row 0 at the northern edge,
/// column 0 at the western edge) into a terrain surface on a sphere of radius 6371000 m, coloured by height, and keeps
/// every sample in a height table by latitude and longitude for the map reader's ground heights.
///
/// The samples lie 1/1200 degree apart, the first and last of a row or column on the tile's edges, so neighbouring
/// tiles share their edge samples. Heights below the sea are kept; a void (-32768) and a value above 10000 m are taken
/// as 0 and left out of the height range.
///
/// The GPS limits given before a load are the window to read, in degrees; equal minimum and maximum read the whole
/// tile. After a load the model's GPS limits hold the extent read, in radians, while the window stays for the next
/// load. Point keys are row * 1201 + column.
class HGTCode : public ModelBase {
public:
    static constexpr int samplesPerSide = 1201;
    static constexpr std::size_t tileBytes = std::size_t(samplesPerSide) * samplesPerSide * 2;

    bool setGPSLimits(double longitudeMin, double longitudeMax, double latitudeMin, double latitudeMax) override;
    /// False for a short name, a name that does not begin with [NS]dd[EW]ddd (either case), a file that cannot be
    /// read, any size but that of a whole tile, and a window that is not a number.
    bool loadFile(const std::string& name, bool centre) override;
    /// The tile's edges from the name after the last "/": `west1` is the western edge minus one degree (the window
    /// formulas count from it), `west` the western edge, `south` and `north` the others. False when the name is read;
    /// true, leaving the outputs, when it is no tile name.
    static bool filenameToGPS(const std::string& name, float& west1, float& west, float& south, float& north);
    /// The stored sample nearest the point (radians): the nearest row, then the nearest sample in it. False when the
    /// point lies more than half a spacing from every stored row or sample, that is outside what was loaded.
    bool getHeightAtGPS(float longitude, float latitude, float& height) const;
    /// Writes the bytes and heights of the samples in the transposed window to standard output; stores nothing.
    bool loadFile_basic(const std::string& name, bool centre);

    /// The window last asked for, in degrees: longitude minimum, maximum, latitude minimum, maximum.
    std::array<double, 4> window = {};

private:
    using Row = std::vector<std::pair<float, float>>; ///< Longitude and height, by longitude.
    /// Rows by latitude; samples of later loads are added, replacing those at the same place.
    std::vector<std::pair<float, Row>> heightTable;

    void AddRow(float latitude, Row row);
    bool ReadTile(const std::string& name, std::vector<unsigned char>& bytes, float edges[4]);
};
