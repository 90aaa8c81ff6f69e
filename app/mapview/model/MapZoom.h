#pragma once

#include <QSizeF>

/// The zoom of the survey map. A factor is in screen pixels per floor-plan pixel.
class MapZoom {
public:
    enum class Mode { Level, Auto, Free };

    static constexpr int MaxLevel = 17;

    /// The factor at which a scene (in floor-plan pixels) just fits a view with rulers of the given width.
    static double FitFactor(QSizeF scenePixels, QSize view, int rulerWidth);

    /// `fitFactor` counts only in automatic mode.
    double Factor(double fitFactor) const;
    bool IsAuto() const { return m_mode == Mode::Auto; }
    bool IsActualSize() const { return m_mode == Mode::Level && m_level == 0; }
    bool CanZoomIn() const { return m_mode != Mode::Level || m_level < MaxLevel; }
    bool CanZoomOut() const { return m_mode != Mode::Level || m_level > -MaxLevel; }

    void SetActualSize() { SetLevel(0); }
    void SetAuto() { m_mode = Mode::Auto; }
    /// Limited to the factors of the lowest and the highest level.
    void SetFree(double factor);
    /// Both go to the nearest level beyond the factor in use.
    void ZoomIn(double currentFactor);
    void ZoomOut(double currentFactor);

private:
    void SetLevel(int level);

    Mode m_mode = Mode::Level;
    int m_level = 0;
    double m_freeFactor = 1;
};
