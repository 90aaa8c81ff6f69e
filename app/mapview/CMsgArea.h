#pragma once

#include <QTimer>
#include <QWidget>

/// The yellow strip that slides open along the top of the map to tell the surveyor what to do next.
/// It lies over the map, so that the plan never shifts under the pointer.
class CMsgArea : public QWidget {
    Q_OBJECT

public:
    CMsgArea(int fullHeight, QWidget* parent);

    /// An empty text shows the previous one again.
    void Show(const QString& text);
    void Hide();
    /// Empty while the strip is closed.
    QString ShownText() const { return m_open ? m_text : QString(); }

public slots:
    void OnShowTimer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_open = false;
    int m_fullHeight;
    QTimer m_timer;
    int m_stepsLeft = 0;
};
