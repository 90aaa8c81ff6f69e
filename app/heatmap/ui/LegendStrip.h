#pragma once

#include "app/heatmap/ContourLevels.h"
#include "app/heatmap/ui/LegendNumbers.h"

#include <QWidget>

/// A legend to read and not to edit: the levels of a heat map as a strip, with round numbers and the unit below.
class LegendStrip : public QWidget {
public:
    explicit LegendStrip(QWidget* parent = nullptr);

    /// No levels leave the strip empty.
    void SetLevels(const ContourLevels& levels, const QString& unit);
    std::vector<LegendNumber> Numbers() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kStripHeight = 10;

    double XOf(double value) const;

    ContourLevels m_levels;
    QString m_unit;
};
