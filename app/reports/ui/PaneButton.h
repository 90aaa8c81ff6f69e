#pragma once

#include <QPushButton>

/// A button below a narrow pane. It takes whatever width it is given, and changes to a short text if it must.
class PaneButton : public QPushButton {
public:
    explicit PaneButton(const QString& text, const QString& shortText = {})
        : QPushButton(text), m_fullText(text), m_shortText(shortText.isEmpty() ? text : shortText) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        constexpr int framePixels = 6;
        setText(fontMetrics().horizontalAdvance(m_fullText) > width() - framePixels ? m_shortText : m_fullText);
    }

private:
    QString m_fullText;
    QString m_shortText;
};
