#include "app/mapview/model/MapZoom.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<double, 2 * MapZoom::MaxLevel + 1> LevelFactors = {
    0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.1, 0.12, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.8, 1,
    1.25, 1.5,  2,    2.5,  3,    4,    5,    6,   8,    10,   12,  16,   20,  25,  30,  40,  50};

int LevelAt(const double* factor) {
    return static_cast<int>(factor - LevelFactors.data()) - MapZoom::MaxLevel;
}

} // namespace

double MapZoom::FitFactor(QSizeF scenePixels, QSize view, int rulerWidth) {
    if (view.height() == 0 || scenePixels.isEmpty())
        return 1;
    constexpr int FramePixels = 3;
    const auto room = [rulerWidth](int side) { return std::max(1, side - rulerWidth - FramePixels); };
    return std::min(room(view.width()) / scenePixels.width(), room(view.height()) / scenePixels.height());
}

double MapZoom::Factor(double fitFactor) const {
    if (m_mode == Mode::Level)
        return LevelFactors[m_level + MaxLevel];
    return m_mode == Mode::Free ? m_freeFactor : fitFactor;
}

void MapZoom::SetFree(double factor) {
    m_mode = Mode::Free;
    m_freeFactor = std::clamp(factor, LevelFactors.front(), LevelFactors.back());
}

void MapZoom::ZoomIn(double currentFactor) {
    SetLevel(m_mode == Mode::Level ? m_level + 1 : LevelAt(std::ranges::upper_bound(LevelFactors, currentFactor)));
}

void MapZoom::ZoomOut(double currentFactor) {
    SetLevel((m_mode == Mode::Level ? m_level : LevelAt(std::ranges::lower_bound(LevelFactors, currentFactor))) - 1);
}

void MapZoom::SetLevel(int level) {
    m_mode = Mode::Level;
    m_level = std::clamp(level, -MaxLevel, MaxLevel);
}
