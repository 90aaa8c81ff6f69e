#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

/// What is drawn over the floor plan in an exported survey map.
struct ExportOverlays {
    bool title = true;
    bool surveyTrail = true;
    bool apLocations = true;
    bool apMarkers = true;
};

/// What the user chose in the Export Image dialog.
struct ImageExport {
    QString path;
    QSize size;
    ExportOverlays overlays;
};

/// The "Export Image" dialog: asks for a size and a file, has the caller write the image and reports a failure.
class CExportImage : public QDialog {
    Q_OBJECT

public:
    /// Only the survey map has overlays to choose from.
    enum class Mode { SurveyMap, ReportView, GivenSize };
    /// Writes the file; false if that failed, or if the source has no picture.
    using Writer = std::function<bool(const ImageExport&)>;

    static constexpr int MaxSidePixels = 2000;

    /// `sourceSize` is in pixels and sets the proposed size and the aspect ratio. `defaultName` has no extension.
    CExportImage(Mode mode, QSizeF sourceSize, const QString& defaultName, Writer write, QWidget* parent);

    /// The survey file's name without folder and extension, followed by the suffix of a report item type if one is
    /// given: "Office-Heatmap".
    static QString DefaultName(const QString& surveyPath, const QString& reportItemType = {});

    void accept() override;

private:
    void OnWidthChange();
    std::optional<QSize> ChosenSize() const;

    QSizeF m_sourceSize;
    QString m_defaultName;
    Writer m_write;
    QSpinBox* m_width;
    QLineEdit* m_height;
    QCheckBox* m_title;
    QCheckBox* m_surveyTrail;
    QCheckBox* m_apLocations;
    QCheckBox* m_apMarkers;
    QPushButton* m_ok;
};
