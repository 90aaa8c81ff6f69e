// Long random sessions at the real window. Whatever the user does, no data point may go, move or change unasked.

#include "app/document/Spectrum.h"
#include "app/mapview/CAPTreeCtrl.h"
#include "app/mapview/CAPTreeView.h"
#include "app/mapview/CRefPropsDialog.h"
#include "app/mapview/CSetScale.h"
#include "tests/support/SilentCard.h"
#include "tests/support/Surveyor.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <random>

namespace {

/// What the surveyor is entitled to find again.
struct Measurement {
    QPoint position;
    std::vector<int> signalsDbm;

    bool operator==(const Measurement&) const = default;
};
/// By the scan's serial number, which travels in the round-trip time.
using Measurements = std::map<int, Measurement>;

/// The parameter seeds the choices. HALVERN_MONKEY_STEPS makes a session longer.
class SurveyMonkey : public Surveyor, public testing::WithParamInterface<int> {
protected:
    SurveyMonkey() {
        SilentCard::Install(collector);
        user.StandAside();
        Open(EmptyFloor());
        EXPECT_TRUE(survey.Save(Path("monkey.hqs")));
        QObject::connect(&m_watch, &QTimer::timeout, [this] { WatchForWindows(); });
        m_watch.start(0);
        QObject::connect(&survey, &CZubDoc::FileStateChanged, &m_watch, [this] {
            if (!survey.IsModified())
                m_saved = Placed();
        });
        QObject::connect(&survey, &CZubDoc::AboutToBeReplaced, &m_watch, [this] {
            EXPECT_TRUE(m_mayDiscard || Placed() == m_saved) << "unsaved points were dropped without a question";
            m_kept = m_saved;
        });
    }

    /// Does one thing, and checks what became of the points.
    void Step() {
        m_mayDelete.clear();
        m_mayDiscard = m_mayMove = false;
        const std::pair<int, void (SurveyMonkey::*)()> habits[] = {
            {24, &SurveyMonkey::Scan},       {18, &SurveyMonkey::ClickSomewhere}, {6, &SurveyMonkey::BeginCollecting},
            {10, &SurveyMonkey::RunCommand}, {8, &SurveyMonkey::OpenContextMenu}, {5, &SurveyMonkey::DragSomething},
            {5, &SurveyMonkey::PressAKey},   {3, &SurveyMonkey::CheckAnAP},       {1, &SurveyMonkey::ChangeScale},
            {1, &SurveyMonkey::VisitReport}, {1, &SurveyMonkey::Reopen},          {1, &SurveyMonkey::LoseAdapter}};
        std::vector<int> weights;
        for (const auto& habit : habits)
            weights.push_back(habit.first);
        (this->*habits[std::discrete_distribution(weights.begin(), weights.end())(m_random)].second)();
        Settle();
        ExpectNothingLost();
        ExpectConsistency();
    }

private:
    int Below(int limit) { return static_cast<int>(m_random() % limit); }
    template <typename List>
    auto AnyOf(const List& list) {
        return *std::next(list.begin(), Below(int(list.size())));
    }

    Measurements Placed() const {
        Measurements points;
        for (const _DataEntry& entry : survey.entries) {
            if (!entry.IsPlacedPoint())
                continue;
            Measurement& point = points[entry.link.roundTripMs] = {{entry.x, entry.y}, {}};
            for (const _APStats& reading : entry.readings) {
                if (!reading.derived)
                    point.signalsDbm.push_back(reading.signalDbm);
            }
        }
        return points;
    }

    void ExpectNothingLost() {
        const Measurements now = Placed();
        for (const auto& [serial, before] : std::exchange(m_kept, now)) {
            ASSERT_EQ(now.contains(serial), !m_mayDelete.contains(serial)) << "scan " << serial;
            if (!now.contains(serial))
                continue;
            EXPECT_EQ(now.at(serial).signalsDbm, before.signalsDbm);
            EXPECT_TRUE(m_mayMove || now.at(serial).position == before.position) << "scan " << serial;
        }
        EXPECT_TRUE(survey.IsModified() || now == m_saved);
    }

    void ExpectConsistency() {
        const DataPointLayer& drawn = map.Scene().DataPoints();
        ASSERT_EQ(drawn.Count(), std::ssize(Positions()));
        int count = 0;
        bool afterBreak = true;
        for (const _DataEntry& entry : survey.entries) {
            ASSERT_FALSE(std::exchange(afterBreak, entry.IsBreak()) && entry.IsBreak()) << "an empty segment";
            if (entry.IsBreak())
                continue;
            ASSERT_EQ(entry.index, count++);
            ASSERT_TRUE(entry.placed || map.State() == ViewState::Walking || map.State() == ViewState::Paused);
            if (entry.placed) {
                ASSERT_EQ(&drawn.Item(entry.index)->Entry(), &entry);
                ASSERT_EQ(drawn.Item(entry.index)->pos(), SceneFromSurvey(entry.x, entry.y));
            }
        }
        EXPECT_EQ(survey.nextIndex, count);
        EXPECT_TRUE(afterBreak || !map.IsIdle());
        EXPECT_EQ(StatusText(CMyStatusBar::CountPane), QString("Points: %1").arg(count));
    }

    QPoint PlaceOnPlan() {
        const MapRect plan = survey.props.PlanRect();
        return {plan.left + Below(plan.Width()), plan.bottom + Below(plan.Height())};
    }

    /// A place that is in view: often that of a point, a marker or a proposal.
    QPoint Somewhere() {
        QPoint place = PlaceOnPlan();
        const int kind = Below(8);
        if (kind < 2 && !Positions().empty()) {
            place = AnyOf(Positions());
        } else if (kind == 2 && !survey.markers.empty()) {
            const _RAPEntry marker = AnyOf(survey.markers);
            place = {marker.x, marker.y};
        } else if (kind == 3 && !survey.movedMarkers.empty()) {
            const _MovedRefAP proposal = AnyOf(survey.movedMarkers);
            place = {proposal.x, proposal.y};
        }
        map.ensureVisible(QRectF(SceneFromSurvey(place), QSizeF()));
        return place;
    }

    void Scan() {
        std::vector<int> signalsDbm(Below(7));
        std::ranges::generate(signalsDbm, [this] { return -30 - Below(60); });
        _ScanSample sample = ScanHearing(signalsDbm, PlaceOnPlan());
        sample.link.roundTripMs = ++m_serial;
        sample.hasGpsPosition = true;
        if (Below(4) == 0) {
            sample.content |= ContentSpectrum;
            sample.sweep24.assign(kSweep24Size, 40);
        }
        const ViewState state = map.State();
        const bool placesAtOnce =
            state == ViewState::ScanningPoint || state == ViewState::AwaitingGPS || state == ViewState::CollectingGPS;
        const int before = survey.nextIndex;
        emit collector.ScanSampled(sample);
        EXPECT_EQ(survey.nextIndex - before, placesAtOnce || state == ViewState::Walking);
        if (placesAtOnce)
            m_kept[m_serial] = {{sample.x, sample.y}, signalsDbm};
    }

    void ClickSomewhere() {
        const QPoint place = Somewhere();
        Settle();
        const QPoint pixel = map.viewport()->mapFrom(&frame, At(place));
        const bool turns = map.State() == ViewState::Walking && map.viewport()->rect().contains(pixel) &&
                           map.sceneRect().contains(map.mapToScene(pixel));
        Click(place, Below(8) == 0 ? Qt::ControlModifier : Qt::NoModifier);
        if (turns) {
            EXPECT_EQ(std::ssize(Positions()), survey.nextIndex) << "the click left scans without a position";
        }
    }

    void BeginCollecting() {
        commands.Trigger(AnyOf(std::array{Command::CaptureSinglePoint, Command::CaptureContinuous,
                                          Command::CaptureContinuous, Command::CaptureGPS}));
        commands.Trigger(Command::StartCollecting);
    }

    void RunCommand() {
        using enum Command;
        commands.Trigger(AnyOf(std::array{Save,
                                          Save,
                                          SelectAll,
                                          SelectAllDataPoints,
                                          SelectAllAPMarkers,
                                          SelectNone,
                                          MultiSelect,
                                          ClearAll,
                                          ClearDataPoints,
                                          ClearLastDataSegment,
                                          ClearAPMarkers,
                                          ZoomIn,
                                          ZoomOut,
                                          ZoomActualSize,
                                          ZoomAuto,
                                          Rulers,
                                          InterferenceChannels,
                                          InterferenceHide,
                                          PauseCollecting,
                                          Stop,
                                          AddAPMarker,
                                          AddAPMarker,
                                          AddAPMarker,
                                          SetNorth,
                                          SetGPSLocation,
                                          SurveyProperties,
                                          ExportImage}));
    }

    void OpenContextMenu() { Click(Somewhere(), {}, Qt::RightButton); }

    void DragSomething() {
        const QPoint from = Somewhere();
        if (Below(3) == 0)
            map.Scene().SetMoveMode(true);
        m_mayMove = std::ranges::any_of(map.Scene().selectedItems(), [](const QGraphicsItem* item) {
            return item->flags().testFlag(QGraphicsItem::ItemIsMovable);
        });
        Drag(from, from + QPoint(Below(200) - 100, Below(200) - 100) * survey.props.scale,
             Below(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
    }

    void PressAKey() {
        map.setFocus();
        Press(AnyOf(std::array{Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right}));
    }

    void CheckAnAP() {
        CAPTreeCtrl& tree = workspace.APPane().Tree();
        if (QTreeWidgetItem* item = Below(5) == 0 ? tree.ChannelItem(6) : tree.APItem(Below(6)))
            item->setCheckState(0, Below(3) == 0 ? Qt::Unchecked : Qt::Checked);
    }

    /// The dialog leaves the map usable, so it may be confirmed in the middle of a walk.
    void ChangeScale() {
        auto* dialog = map.findChild<CSetScale*>();
        if (!dialog || !dialog->isVisible()) {
            commands.Trigger(Command::SetScale);
            return;
        }
        m_mayMove = true;
        dialog->findChildren<QRadioButton*>().last()->click();
        dialog->findChild<QLineEdit*>("scale")->setText(AnyOf(std::array{"0.02", "0.025", "0.03"}));
        dialog->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void VisitReport() {
        commands.Trigger(Command::ReportLayout);
        Scan();
        Settle();
        if (Below(2) == 0)
            commands.Trigger(Command::Stop);
        commands.Trigger(Command::SurveyLayout);
    }

    void Reopen() { frame.Files().OpenFile(survey.FilePath()); }
    void LoseAdapter() { emit collector.Failed("The adapter is gone."); }

    void WatchForWindows() {
        QWidget* window = QApplication::activePopupWidget();
        window = window ? window : QApplication::activeModalWidget();
        if (!window || qobject_cast<QProgressDialog*>(window) || window->property("seen").toBool())
            return;
        window->setProperty("seen", true);
        QTimer::singleShot(0, window, [this, window] {
            // Scans go on arriving behind a menu or a question.
            if (Below(2) == 0)
                Scan();
            if (auto* menu = qobject_cast<QMenu*>(window))
                Choose(*menu);
            else if (auto* box = qobject_cast<QMessageBox*>(window))
                Answer(*box);
            else
                FillIn(static_cast<QDialog&>(*window));
        });
    }

    void Choose(QMenu& menu) {
        QAction* action = AnyOf(menu.actions());
        if (!action->isEnabled() || action->isSeparator() || action->menu()) {
            menu.close();
            return;
        }
        menu.setActiveAction(action);
        QTest::keyClick(&menu, Qt::Key_Return);
    }

    void Answer(QMessageBox& box) {
        QAbstractButton* button = AnyOf(box.buttons());
        m_mayDiscard |= box.standardButton(button) == QMessageBox::Discard;
        if (box.standardButton(button) == QMessageBox::Yes && box.text().contains("elet")) {
            // The question's subjects are selected. Hidden points can't be, but go when a whole stretch is cleared.
            const bool clears = box.text().contains("collected");
            const bool lastOnly = box.text().contains("last start");
            bool inScope = true;
            for (auto entry = survey.entries.rbegin(); entry != survey.entries.rend(); ++entry) {
                inScope &= !(lastOnly && entry->IsBreak() && entry != survey.entries.rbegin());
                if (entry->IsPlacedPoint() &&
                    (clears ? inScope : map.Scene().DataPoints().Item(entry->index)->isSelected()))
                    m_mayDelete.insert(entry->link.roundTripMs);
            }
        }
        button->click();
    }

    void FillIn(QDialog& dialog) {
        if (qobject_cast<CRefPropsDialog*>(&dialog)) {
            dialog.findChild<QRadioButton*>()->click();
            if (QTreeWidgetItem* item = dialog.findChild<CAPTreeCtrl*>()->APItem(Below(3)))
                item->setCheckState(0, Qt::Checked);
        }
        // Those that go on to ask for a file or to start the spectrum viewer have tests of their own.
        if (!qobject_cast<QFileDialog*>(&dialog) && !dialog.inherits("CViewInChan"))
            dialog.accept();
        if (dialog.isVisible())
            dialog.reject();
    }

    Collector& collector = frame.Services().collector;
    CommandTable& commands = frame.Services().commands;
    std::mt19937 m_random{static_cast<unsigned>(GetParam())};
    int m_serial = 0;
    Measurements m_kept;
    Measurements m_saved;
    std::set<int> m_mayDelete;
    bool m_mayDiscard = false;
    bool m_mayMove = false;
    QTimer m_watch;
};

} // namespace

TEST_P(SurveyMonkey, NoPointIsLost) {
    const int steps = std::max(400, qEnvironmentVariableIntValue("HALVERN_MONKEY_STEPS"));
    for (int step = 0; step < steps && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SurveyMonkey, testing::Range(1, 5));
