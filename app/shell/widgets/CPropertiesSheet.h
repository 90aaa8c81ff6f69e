#pragma once

#include "app/document/Records.h"

#include <QDialog>

#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

/// The Survey Properties dialog.
class CPropertiesSheet : public QDialog {
    Q_OBJECT
public:
    CPropertiesSheet(const _SurveyProps& props, QWidget* parent);

    /// The properties as edited. `scaleConfirmed` is false when another floor plan was chosen; the plan is not loaded.
    _SurveyProps Props() const;
    /// A floor plan was picked, though perhaps the same file again: to load a newer version, or another page.
    bool ImageChosen() const;

private:
    QWidget* MapPage();
    QWidget* NamePage();
    QWidget* LocationPage();
    QLineEdit* TextField(QString _SurveyProps::*field, const char* name);
    void BrowseForImage();
    void ShowScale();

    _SurveyProps m_original;
    std::vector<std::pair<QString _SurveyProps::*, QLineEdit*>> m_fields;
    bool m_browsed = false;
    QLineEdit* m_image = nullptr;
    QLabel* m_scale = nullptr;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};
