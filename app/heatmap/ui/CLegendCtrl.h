#pragma once

#include "app/heatmap/LegendModel.h"
#include "app/heatmap/ui/LegendNumbers.h"

#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

/// The colour dialog, with the user's custom legend colours. Never gives pure black; none when it is cancelled.
std::optional<ColorRef> ChooseLegendColor(QWidget* parent, ColorRef current);

/// The colour strip under a heat map. Its markers move the thresholds, and its context menu changes the colours.
class CLegendCtrl : public QWidget, public LegendModel {
    Q_OBJECT
public:
    explicit CLegendCtrl(QWidget* parent = nullptr);

    /// Called after the user has moved a marker or changed the colours or their style.
    void SetChangeCallback(std::function<void()> callback) { m_changed = std::move(callback); }

    /// The selected marker stays selected, even if it now comes in another place.
    void SetModel(const LegendModel& model);

    QRect MarkerRect(int index) const;
    /// Written after the numbers below the strip, such as "dBm".
    void SetUnit(const QString& unit);
    /// Where the numbers below the strip stand, and what they say; the unit comes last.
    std::vector<LegendNumber> Numbers() const;
    /// Fills the menu as for a click at `x`.
    void BuildContextMenu(QMenu& menu, int x);

    /// A difference map has colours of its own, which must not become the default.
    bool differenceMap = false;
    /// The colours stored with the map; empty while it follows the default.
    QString ownColors;

signals:
    /// The map is to follow the default colours from now on.
    void OwnColorsDropped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Drag {
        int startX;
        int startValue;
    };

    int LeftMargin() const { return m_markerSize / 4 + m_markerSize / 2; }
    double UnitsPerPixel() const;
    double XOf(double value) const;
    bool HasSelectedTick() const { return m_selectedTick < std::ssize(Ticks()); }
    int StripHeight() const { return 2 * m_markerSize; }
    void PaintRanges(QPainter& painter) const;
    void PaintNumbers(QPainter& painter) const;
    void NotifyOwner();

    void EditColor(int x);
    void DropOwnColors();
    void MakeColorsDefault();
    void ResetDefaultColors();
    void UseBlendedColors(bool blended);
    void UseLightShadesForStrongest(bool light);

    int m_markerSize; ///< the width of a marker, which is odd; it is twice as high
    int m_selectedTick = 0;
    QString m_unit;
    std::optional<Drag> m_drag;
    std::function<void()> m_changed;
};
