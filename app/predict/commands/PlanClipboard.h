#pragma once

#include "app/document/plan/PlanXml.h"
#include "app/predict/model/RadioPlan.h"

#include <QObject>

class PlanEditor;

/// Copies barriers and radios to the system clipboard as XML, and pastes them in one undo step.
class PlanClipboard : public QObject {
    Q_OBJECT
public:
    explicit PlanClipboard(PlanEditor& editor);

    /// The selected barrier, with its windows and doors.
    void CopyBarrier();
    void CutBarrier();
    /// A window or door needs a wall to go into: the selected one, or that of a selected opening of its type.
    bool CanPasteBarrier() const;
    void PasteBarrier();

    void CopyRadios(RadioItemId item);
    /// A configuration goes to the top level, an access point there or into a configuration, and a radio to the top
    /// level, into an access point, or beside another radio.
    bool CanPasteRadios(RadioItemId target) const;
    bool HoldsConfiguration() const;
    void PasteRadios(RadioItemId target);

signals:
    void AboutToPaste();

private:
    struct Contents {
        std::optional<BarrierRecord> barrier;
        std::optional<RadioRecords> radios;
    };

    /// Menus ask all the time, and fetching the clipboard means waiting for another program.
    const Contents& Read() const;
    void Write(const QString& xml);
    void PasteAP(const APRecord& ap, int configId);

    PlanEditor& m_editor;
    mutable std::optional<Contents> m_contents;
};
