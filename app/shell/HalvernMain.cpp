#include "app/shell/CMainFrame.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/HugePages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <csignal>

int main(int argc, char** argv) {
    PreferHugePages();
    // The 3-D view draws into an X11 window, so on a Wayland desktop we run through XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // A file size limit should fail the save with a message, not end the program with the survey unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(kCompanyName);
    QApplication::setApplicationName(kProductName);
    QApplication::setApplicationVersion(HALVERN_VERSION);
    QApplication::setDesktopFileName("halvern");
    QApplication::setWindowIcon(QIcon(":/icons/halvern.svg"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QObject::tr("Surveys and plans Wi-Fi inside buildings."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("survey", QObject::tr("The survey to open."), "[survey.hqs]");
    parser.process(application);

    CMainFrame frame;
    frame.show();
    if (const QString path = parser.positionalArguments().value(0); !path.isEmpty())
        QTimer::singleShot(0, &frame, [&frame, path] { frame.Files().OpenFile(path); });
    return QApplication::exec();
}
