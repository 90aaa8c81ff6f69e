#include "app/shell/widgets/HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kGuideFolder = QStringLiteral("qrc:/help/");

QPointer<HelpWindow>& Instance() {
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

HelpWindow::HelpWindow() : m_browser(new QTextBrowser) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Halvern Help"));
    // Pages of the guide open here; addresses outside it go to the desktop's own programs.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (link.scheme() == "qrc" || link.isRelative())
            m_browser->setSource(m_browser->source().resolved(link));
        else
            QDesktopServices::openUrl(link);
    });

    auto* back = new QPushButton(tr("Back"));
    auto* forward = new QPushButton(tr("Forward"));
    auto* contents = new QPushButton(tr("Contents"));
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] { m_browser->setSource(kGuideFolder + "Contents.html"); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(tr("Halvern Help") + " - " + m_browser->documentTitle()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(760, 640);
}

bool HelpWindow::Open(const QString& topic) {
    const QString page = topic + ".html";
    if (!QFile::exists(":/help/" + page))
        return false;
    QPointer<HelpWindow>& window = Instance();
    if (!window)
        window = new HelpWindow;
    window->m_browser->setSource(kGuideFolder + page);
    window->BelongTo(QApplication::activeModalWidget());
    window->Present();
    return true;
}

void HelpWindow::Present() {
    show();
    raise();
    activateWindow();
}

void HelpWindow::BelongTo(QWidget* modal) {
    if (modal == this || modal == parentWidget())
        return;
    // A modal dialog blocks every window but its own, so the guide opened from it becomes one of its windows, kept
    // above it; when the dialog goes, the guide stands alone again, in front, instead of behind the main window.
    if (QWidget* before = parentWidget())
        before->removeEventFilter(this);
    const QRect placed = geometry();
    const bool wasShown = isVisible();
    setParent(modal, Qt::Window);
    if (wasShown)
        setGeometry(placed);
    if (modal)
        modal->installEventFilter(this);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Hide) {
        const bool wasShown = isVisible();
        // The dialog is closing; one that opened it may still be waiting.
        QWidget* next = QApplication::activeModalWidget();
        BelongTo(next != parentWidget() ? next : nullptr);
        if (wasShown)
            QTimer::singleShot(0, this, &HelpWindow::Present);
    }
    return QWidget::eventFilter(watched, event);
}

HelpWindow* HelpWindow::Current() {
    return Instance().data();
}
