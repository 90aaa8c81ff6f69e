#pragma once

#include "app/mapview/CMapView.h"
#include "app/mapview/SurveyWorkspace.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "tests/support/DialogScript.h"
#include "tests/support/MenuScript.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QMenuBar>
#include <QTest>

/// Someone at the real window, with mouse and keyboard. Events enter where the window system's would.
class Surveyor : public testing::Test {
    /// The window reads the settings as it is made, so they are set up first.
    const bool m_settingsReady = [] {
        CConfig::Clear();
        CConfig::SetUnits(Unit::Metres);
        CConfig::SetSoundEffects(false);
        return true;
    }();

protected:
    Surveyor() {
        frame.resize(1280, 860);
        frame.show();
    }

    static bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 120'000); }

    /// A white plan of 800 x 400 pixels at 25 mm, which is in view whole.
    static SurveyData EmptyFloor() {
        QImage plan(800, 400, QImage::Format_RGB32);
        plan.fill(Qt::white);
        SurveyData data;
        data.mapImage = CZubDoc::EncodePixmap(plan, "plan.png");
        data.props.imageFilenameOriginal = "plan.png";
        data.props.scale = 25;
        data.props.scaleConfirmed = true;
        return data;
    }

    void Open(SurveyData data) {
        survey.Replace(std::move(data));
        Settle();
    }

    /// Lets the window catch up, as it does long before a person acts again.
    void Settle() {
        frame.activateWindow();
        ASSERT_TRUE(WaitFor([this] { return frame.isActiveWindow(); }));
        QCoreApplication::processEvents();
        frame.Services().commands.Refresh();
    }

    /// The place in the window that shows a survey position.
    QPoint At(QPoint mm) const {
        return map.viewport()->mapTo(&frame, map.mapFromScene(SceneFromSurvey(mm.x(), mm.y())));
    }

    void Click(QPoint mm, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton) {
        Settle();
        QTest::mouseClick(frame.windowHandle(), button, keys, At(mm));
    }

    void Drag(QPoint fromMm, QPoint toMm, Qt::KeyboardModifiers keys = {}) {
        Settle();
        QWindow* window = frame.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, keys, At(fromMm));
        const QPoint end = At(toMm);
        QTest::mouseMove(window, end);
        QTest::mouseRelease(window, Qt::LeftButton, keys, end);
        QCoreApplication::processEvents();
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers keys = {}) {
        Settle();
        QTest::keyClick(frame.windowHandle(), key, keys);
    }

    /// For example {"Edit", "Clear", "All..."}.
    void ChooseFromMenuBar(const QStringList& path) {
        Settle();
        const MenuScript script(path.mid(1));
        for (QAction* title : frame.menuBar()->actions()) {
            if (title->text().remove('&') == path.first())
                title->menu()->exec(frame.pos());
        }
    }

    void ChooseFromContextMenu(QPoint mm, const QStringList& path) {
        const MenuScript script(path);
        Click(mm, {}, Qt::RightButton);
    }

    /// Those of the placed data points.
    std::vector<QPoint> Positions() const {
        std::vector<QPoint> positions;
        for (const _DataEntry& entry : survey.entries) {
            if (entry.IsPlacedPoint())
                positions.emplace_back(entry.x, entry.y);
        }
        return positions;
    }

    QString Path(const char* name) const { return QString::fromStdString(folder.File(name)); }
    QString StatusText(CMyStatusBar::Pane pane = CMyStatusBar::TextPane) const {
        return frame.Services().statusBar.PaneText(pane);
    }

    ScratchFolder folder;
    CMainFrame frame;
    CZubDoc& survey = frame.GetZubDoc();
    SurveyWorkspace& workspace = *frame.findChild<SurveyWorkspace*>();
    CMapView& map = workspace.MapView();
    DialogScript user;
};

inline void PrintTo(QPoint point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}
