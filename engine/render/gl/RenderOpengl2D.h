#pragma once

/// The 2-D view, which no renderer holds yet. It draws a fixed pattern by which a host can see that its context works.
class RenderOpengl2D {
public:
    /// Twenty red segments from (0, i, i) to (1, i, i), for i from -10 to 9, in the current matrices.
    bool Render2DData();
};

/// Draws the text in the colour, a twentieth of the font's size, with its pen at (0.1, 0.1, 0.1) of the current
/// projection. The two integers are not used. A null text draws nothing.
void renderText(int, int, float red, float green, float blue, const char* text);
