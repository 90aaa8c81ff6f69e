#include "app/reports/ui/BusyProgress.h"

#include "app/reports/output/RenderContext.h"

BusyProgress::BusyProgress(RenderContext& context, QWidget* parent, const QString& text, int delayMs, int steps)
    : m_context(context), m_outerCheck(std::exchange(context.isCancelled, [this] { return Poll(); })),
      m_dialog(text, "Cancel", 0, steps, parent), m_delayMs(delayMs) {
    m_dialog.setWindowTitle("Progress");
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setAutoReset(false);
    // Stops the dialog's own timer, which would show it on top of a question.
    m_dialog.reset();
    m_timer.start();
}

BusyProgress::~BusyProgress() {
    m_context.isCancelled = m_outerCheck;
}

void BusyProgress::SetStepsDone(int steps) {
    if (!Poll() && m_dialog.isVisible())
        m_dialog.setValue(steps);
}

bool BusyProgress::Poll() {
    if (!m_dialog.wasCanceled() && m_timer.elapsed() >= m_delayMs) {
        m_dialog.show();
        QCoreApplication::processEvents();
    }
    return m_dialog.wasCanceled();
}
