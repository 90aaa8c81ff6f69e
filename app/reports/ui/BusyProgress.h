#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

#include <functional>

class RenderContext;

/// For its lifetime, lets the work done in a render context show progress and be cancelled. The window appears only
/// once the work has gone on for `delayMs`, and events are handled only while it blocks all other input.
class BusyProgress {
public:
    /// With no `steps` the bar only shows that something is going on.
    BusyProgress(RenderContext& context, QWidget* parent, const QString& text, int delayMs, int steps = 0);
    ~BusyProgress();
    BusyProgress(const BusyProgress&) = delete;
    BusyProgress& operator=(const BusyProgress&) = delete;

    void SetStepsDone(int steps);

private:
    bool Poll();

    RenderContext& m_context;
    std::function<bool()> m_outerCheck;
    QProgressDialog m_dialog;
    QElapsedTimer m_timer;
    int m_delayMs;
};
