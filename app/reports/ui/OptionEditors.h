#pragma once

#include "app/reports/model/ItemCatalogue.h"

#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <functional>

/// The widget that edits one option's value text inside a row of the property grid.
class OptionEditorWidget : public QWidget {
    Q_OBJECT

public:
    OptionEditorWidget(const OptionSpec& option, QWidget* parent);

    QString Value() const { return m_read(); }
    void SetValue(const QString& value);

signals:
    /// The user has settled on a value. It is not sent again while it is being handled.
    void Committed();
    void ButtonClicked();

protected:
    bool eventFilter(QObject* textEdit, QEvent* event) override;

private:
    void Commit();
    void AddTextEditor(const OptionSpec& option);
    void AddChoiceEditor(const OptionSpec& option);
    void AddNumberEditor(const OptionSpec& option);

    std::function<QString()> m_read;
    std::function<void(const QString&)> m_write;
    QString m_textBeforeTyping;
    QTimer m_commitLater;
    bool m_committing = false;
};

constexpr QSize LayoutPictureSize(30, 20);

/// The picture of a title-page layout such as "Center image"; none for an unknown one.
QIcon LayoutPicture(const QString& layout);
