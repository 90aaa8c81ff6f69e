#include "engine/render/gl/StrokeFont.h"

#include <GL/gl.h>

#include <vector>

namespace StrokeFont {
namespace {

constexpr char firstPrintable = ' ';
constexpr char lastPrintable = '~';

// Each glyph on a grid 4 wide and 6 high, with its base at 0: polylines of digit pairs (x, y), apart by blanks.
// The table runs from '!' to '`' and then '{' to '~'; lower case borrows the capitals.
constexpr std::string_view glyphTable[] = {
    "2622 2120",                        // !
    "1615 3635",                        // "
    "1115 3135 0242 0444",              // #
    "453616050413334241301001 2620",    // $
    "0046 0516 3141",                   // %
    "4004162502102042",                 // &
    "2625",                             // '
    "36252130",                         // (
    "16252110",                         // )
    "2521 0442 0244",                   // *
    "2521 0343",                        // +
    "2110",                             // ,
    "0343",                             // -
    "2021",                             // .
    "0046",                             // /
    "100105163645413010 0145",          // 0
    "152620 1030",                      // 1
    "05163645440040",                   // 2
    "0516364544334241301001 1333",      // 3
    "30360242",                         // 4
    "4606033342413000",                 // 5
    "4536160501013041423303",           // 6
    "064610",                           // 7
    "13040516364544331302011030414233", // 8
    "0110304145361605041343",           // 9
    "2425 2122",                        // :
    "2425 2110",                        // ;
    "460340",                           // <
    "0242 0444",                        // =
    "064300",                           // >
    "05163645442322 2120",              // ?
    "32121434314145361605010140",       // @
    "002640 1333",                      // A
    "00063645443303 3342413000",        // B
    "4536160501013041",                 // C
    "00062644422000",                   // D
    "40000646 0333",                    // E
    "000646 0333",                      // F
    "45361605010130414323",             // G
    "0006 4046 0343",                   // H
    "1636 2620 1030",                   // I
    "4641301001",                       // J
    "0006 4602 1340",                   // K
    "060040",                           // L
    "0006234640",                       // M
    "00064046",                         // N
    "100105163645413010",               // O
    "00063645443303",                   // P
    "100105163645413010 2240",          // Q
    "00063645443303 2340",              // R
    "453616050413334241301001",         // S
    "0646 2620",                        // T
    "060110304146",                     // U
    "062046",                           // V
    "0610233046",                       // W
    "0046 0640",                        // X
    "062346 2320",                      // Y
    "06460040",                         // Z
    "36262030",                         // [
    "0640",                             // backslash
    "16262010",                         // ]
    "042644",                           // ^
    "0040",                             // _
    "1625",                             // `
    "36252413222130",                   // {
    "2620",                             // |
    "16252433222110",                   // }
    "03143243",                         // ~
};

constexpr float gridUnit = 1.0F / 3.0F; // 6 grid steps make the 2 units of a glyph
constexpr float smallCapitals = 2.0F / 3.0F;

std::string_view Source(char character) {
    if (character >= 'a' && character <= 'z')
        character = static_cast<char>(character - 'a' + 'A');
    if (character > firstPrintable && character <= '`')
        return glyphTable[character - '!'];
    if (character >= '{' && character <= lastPrintable)
        return glyphTable['`' - '!' + 1 + (character - '{')];
    return {};
}

std::vector<Stroke> Build(char character) {
    const float height = character >= 'a' && character <= 'z' ? smallCapitals : 1.0F;
    const auto point = [height](char x, char y) {
        return std::array<float, 2>{(x - '0') * gridUnit, ((y - '0') * height - 3) * gridUnit};
    };
    std::vector<Stroke> strokes;
    const std::string_view source = Source(character);
    std::size_t at = 0;
    while (at < source.size()) {
        std::size_t end = source.find(' ', at);
        if (end == std::string_view::npos)
            end = source.size();
        for (std::size_t i = at; i + 3 < end; i += 2) {
            const auto from = point(source[i], source[i + 1]);
            const auto to = point(source[i + 2], source[i + 3]);
            strokes.push_back({from[0], from[1], to[0], to[1]});
        }
        at = end + 1;
    }
    return strokes;
}

const std::vector<std::vector<Stroke>>& Glyphs() {
    static const std::vector<std::vector<Stroke>> glyphs = [] {
        std::vector<std::vector<Stroke>> built;
        for (char character = firstPrintable; character <= lastPrintable; ++character)
            built.push_back(Build(character));
        return built;
    }();
    return glyphs;
}

} // namespace

std::span<const Stroke> Glyph(char character) {
    if (character < firstPrintable || character > lastPrintable)
        return {};
    return Glyphs()[static_cast<std::size_t>(character - firstPrintable)];
}

void DrawString(std::string_view text) {
    glBegin(GL_LINES);
    float pen = 0;
    for (const char character : text) {
        for (const Stroke& stroke : Glyph(character)) {
            glVertex2f(pen + stroke[0], stroke[1]);
            glVertex2f(pen + stroke[2], stroke[3]);
        }
        pen += advance;
    }
    glEnd();
}

} // namespace StrokeFont
