#pragma once

#include <array>
#include <span>
#include <string_view>

/// The views' text font: printable ASCII drawn as straight strokes. A glyph is 2 units high, centred on the pen's y;
/// the pen advances by `advance` per character. Lower case is drawn as small capitals. The font is built into the
/// program and lives as long as it, so no view can take it from another.
namespace StrokeFont {

constexpr float advance = 5.0F / 3.0F;
constexpr float lineHeight = 2.0F;

/// One stroke from (x0, y0) to (x1, y1), relative to the pen.
using Stroke = std::array<float, 4>;

/// The strokes of a character; none for a blank or a character outside printable ASCII.
std::span<const Stroke> Glyph(char character);

/// Draws the text as lines in the current colour, with the pen at the origin of the current matrix.
void DrawString(std::string_view text);

} // namespace StrokeFont
