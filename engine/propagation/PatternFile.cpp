#include "engine/propagation/PatternFile.h"

#include "engine/base/NumberText.h"
#include "engine/parameters/ParamVocabulary.h"
#include "engine/propagation/PathLoss.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

constexpr double fullTurn = 360;
constexpr double endOfCut = 999; ///< In place of an angle, in a ".pat" file.
constexpr auto npos = std::string_view::npos;

/// No antenna needs more, and beyond it the powers of ten overflow single precision.
constexpr double largestDb = 150;

double Number(std::string_view text) {
    const double number = ParseDouble(text);
    return std::isfinite(number) ? number : 0;
}

double Gain(std::string_view text) {
    return std::clamp(Number(text), -largestDb, largestDb);
}

/// The text after a position; all of it when there is no such position.
std::string_view After(std::string_view text, std::size_t position) {
    return position == npos ? text : text.substr(position + 1);
}

double Interpolate(std::pair<double, double> lower, std::pair<double, double> upper, double at) {
    const double width = upper.first - lower.first;
    if (width <= 0)
        return lower.second;
    return std::lerp(lower.second, upper.second, (at - lower.first) / width);
}

class PatReader {
public:
    PatReader(std::istream& file, PatternCuts& cuts, std::ostream& messages)
        : m_file(file), m_cuts(cuts), m_messages(messages) {}

    bool Read(PatternFacts& facts) {
        if (!ReadHeader())
            return false;
        facts.gainMaxDb = m_gainMaxDb;

        m_cuts.horizontalSlice.values.clear();
        while (NextLine() && !AtTerminator()) {
            // A blank line would read as the point (0, 0) and replace the boresight.
            if (m_line.find_first_not_of(" \t\r") != npos)
                StorePoint(m_cuts.horizontalSlice);
        }
        return ReadVerticalCuts();
    }

private:
    bool NextLine() { return static_cast<bool>(std::getline(m_file, m_line)); }
    bool AtTerminator() const { return Number(m_line) == endOfCut; }
    bool HasTwoFields() const { return m_line.find(',') != npos && m_line.front() != ','; }
    std::string_view SecondField() const { return After(m_line, m_line.find(',')); }

    bool ReadHeader() {
        if (!NextLine() || !HasTwoFields())
            return false;
        const std::size_t first = m_line.find(',');
        const std::size_t second = m_line.find(',', first + 1);
        if (second == npos)
            return false;
        m_cuts.patternDescription = m_line.substr(1, first - 1); // without the opening quote
        m_gainMaxDb = Gain(SecondField());
        m_cuts.kypat = ParseInt(After(m_line, second));
        m_messages << "desc: " << m_cuts.patternDescription << "\ngainMax: " << FormatGeneral(m_gainMaxDb)
                   << "\nKYPAT: " << std::to_string(m_cuts.kypat) << "\n";
        return true;
    }

    void StorePoint(PatternSlice& slice) {
        const double angle = Number(m_line);
        const double ratio = FromDecibels(Gain(SecondField()) - m_gainMaxDb);
        slice.values[angle] = ratio;
        m_messages << "angle, power = " << FormatGeneral(angle) << " , " << FormatGeneral(ratio) << "\n";
    }

    bool ReadVerticalCuts() {
        if (!NextLine() || !HasTwoFields())
            return false;
        m_cuts.verticalSlices.clear();
        m_cuts.numVertSlices = SaturateToInt(Number(m_line));
        const int pointCount = ParseInt(SecondField());
        m_messages << "numVertSlices = " << std::to_string(m_cuts.numVertSlices)
                   << "\nnumValues = " << std::to_string(pointCount) << "\n";

        for (int cut = 0; cut < m_cuts.numVertSlices; ++cut) {
            if (!NextLine())
                return false;
            m_messages << "offset = " << FormatGeneral(Number(m_line)) << "\n";
            PatternSlice& slice = m_cuts.verticalSlices.emplace_back();
            slice.init(SLICE_VERTICAL, Number(m_line));
            for (int point = 0; point < pointCount && NextLine() && !AtTerminator(); ++point) {
                if (HasTwoFields())
                    StorePoint(slice);
            }
        }
        return true;
    }

    std::istream& m_file;
    PatternCuts& m_cuts;
    std::ostream& m_messages;
    std::string m_line;
    double m_gainMaxDb = 0;
};

/// The text after the line's bar of that number, counted from 0. Its length is the next bar's position less one: just
/// the field for the first, but running on into the following field for the others. Units are found that way.
std::string_view ApfField(std::string_view line, int number) {
    std::size_t bar = line.find('|');
    for (int skipped = 0; skipped < number && bar != npos; ++skipped)
        bar = line.find('|', bar + 1);
    if (bar == npos)
        return {};
    const std::size_t next = line.find('|', bar + 1);
    return line.substr(bar + 1, next == npos ? npos : next - 1);
}

double FrequencyHz(std::string_view text) {
    for (int multiplier = PM_ATTO; multiplier <= PM_PETA; ++multiplier) {
        const std::string_view symbol = ParamVocabulary::paramMultiplierStrings(multiplier);
        if (!symbol.empty() && text.find(symbol) != npos)
            return Number(text) * ParamVocabulary::paramMultiplierValues(multiplier);
    }
    return Number(text);
}

void ReadApfCut(std::istream& file, int pointCount, double gainMaxDb, PatternSlice& slice) {
    const auto linear = [](double db) { return std::pow(10.0F, 0.1F * static_cast<float>(db)); };
    std::string line;
    for (int point = 0; point < pointCount && std::getline(file, line); ++point) {
        const auto angle = static_cast<float>(Number(ApfField(line, 0)));
        if (std::isfinite(angle) && line.find('|') != npos)
            slice.values[angle] = linear(Gain(ApfField(line, 1))) / linear(gainMaxDb);
    }
}

} // namespace

void PatternSlice::init(eSliceDir direction, double newOffset) {
    sliceDir = direction;
    if (newOffset != keepOffset)
        offset = newOffset;
}

double PatternSlice::RatioWithin(double degrees) const {
    // Angles come from an arc cosine, so the end of a cut may be missed by a rounding error.
    constexpr double slack = 1e-9;
    if (values.empty() || degrees < values.begin()->first - slack || degrees > values.rbegin()->first + slack)
        return 0;
    const auto upper = values.upper_bound(degrees);
    if (upper == values.begin())
        return upper->second;
    return upper == values.end() ? values.rbegin()->second : Interpolate(*std::prev(upper), *upper, degrees);
}

double PatternSlice::RatioAround(double degrees) const {
    const auto [firstAngle, firstRatio] = *values.begin();
    const double angle = degrees - fullTurn * std::floor((degrees - firstAngle) / fullTurn);
    if (angle <= values.rbegin()->first)
        return RatioWithin(angle);
    return Interpolate(*values.rbegin(), {firstAngle + fullTurn, firstRatio}, angle);
}

double PatternCuts::Ratio(double azimuth, double depression) const {
    const double horizontal = horizontalSlice.values.empty() ? 1 : horizontalSlice.RatioAround(azimuth);
    if (verticalSlices.empty())
        return horizontal;
    const PatternSlice& cut = verticalSlices.front();
    const bool goesRound = !cut.values.empty() && cut.values.rbegin()->first - cut.values.begin()->first > fullTurn / 2;
    return horizontal * (goesRound ? cut.RatioAround(depression) : cut.RatioWithin(depression));
}

bool ReadPatFile(std::istream& file, PatternCuts& cuts, PatternFacts& facts, std::ostream& messages) {
    return PatReader(file, cuts, messages).Read(facts);
}

void ReadApfFile(std::istream& file, double gainMaxDb, PatternCuts& cuts, PatternFacts& facts) {
    cuts.verticalSlices.clear();
    for (std::string line; std::getline(file, line);) {
        const std::string_view key = ApfField(line, 0);
        const std::string_view value = ApfField(line, 1);
        const int pointCount = SaturateToInt(Number(ApfField(line, 2)));
        if (key == "FREQ") {
            if (const double hertz = FrequencyHz(value); hertz > 0)
                facts.wavelengthM = speedOfLight / hertz;
        } else if (key == "MaxGain") {
            gainMaxDb = static_cast<float>(Gain(value));
            facts.gainMaxDb = gainMaxDb;
        } else if (key == "MinGain") {
            facts.gainMinDb = static_cast<float>(Gain(value));
        } else if (key == "HORIZ") {
            cuts.horizontalSlice.values.clear();
            ReadApfCut(file, pointCount, gainMaxDb, cuts.horizontalSlice);
        } else if (key == "VERT") {
            PatternSlice& slice = cuts.verticalSlices.emplace_back();
            slice.init(SLICE_VERTICAL, 0);
            ReadApfCut(file, pointCount, gainMaxDb, slice);
        }
    }
}
