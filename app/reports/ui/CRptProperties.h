#pragma once

#include <QDialog>

class CZubDoc;
class PropertyGrid;

/// The "Report Properties" dialog. OK stores what differs and marks the survey modified.
class CRptProperties : public QDialog {
    Q_OBJECT

public:
    CRptProperties(CZubDoc& survey, QWidget* parent);

    void accept() override;
    /// Whether a property changed on which every map depends.
    bool NeedsRecalculation() const { return m_needsRecalculation; }

private:
    CZubDoc& m_survey;
    PropertyGrid* m_grid;
    bool m_needsRecalculation = false;
};
