#pragma once

#include "app/predict/commands/CPredictCmd.h"
#include "app/predict/model/BarrierResize.h"

// Ticking a radio is no command, so the commands that remove radios note the ticks anew each time they run.

/// An empty name is replaced by "Config" and the id.
class CAddConfigCmd : public CPredictCmd {
public:
    CAddConfigCmd(PlanEditor& editor, int configId, const QString& name);
    void redo() override { m_editor.StoreConfig(m_id, m_config); }
    void undo() override { m_editor.RemoveConfig(m_id); }

private:
    int m_id;
    _RadioConfigInfo m_config;
};

/// An empty name is replaced by "AP" and the id.
class CAddAPCmd : public CPredictCmd {
public:
    CAddAPCmd(PlanEditor& editor, int apId, int configId, const QString& name);
    void redo() override { m_editor.StoreAP(m_id, m_ap); }
    void undo() override { m_editor.RemoveAP(m_id); }

private:
    int m_id;
    _RadioAPInfo m_ap;
};

/// A radio that joins others in an access point takes their position. Unless told otherwise, it is ticked when they
/// all are.
class CAddRadioCmd : public CPredictCmd {
public:
    CAddRadioCmd(PlanEditor& editor, const _RadioInfo& radio, int apId, std::optional<bool> checked = {});
    void redo() override;
    void undo() override;

private:
    _RadioInfo m_radio;
    bool m_checked;
};

class CRemoveRadioCmd : public CPredictCmd {
public:
    CRemoveRadioCmd(PlanEditor& editor, int radioId);
    void redo() override;
    void undo() override { m_editor.StoreRadio(m_radio, m_checked); }

private:
    _RadioInfo m_radio;
    bool m_checked = false;
};

/// Takes its radios with it.
class CRemoveAPCmd : public CPredictCmd {
public:
    CRemoveAPCmd(PlanEditor& editor, int apId);
    void redo() override;
    void undo() override;

private:
    int m_id;
    _RadioAPInfo m_ap;
    std::vector<std::unique_ptr<CRemoveRadioCmd>> m_children;
};

/// Takes its access points with it.
class CRemoveConfigCmd : public CPredictCmd {
public:
    CRemoveConfigCmd(PlanEditor& editor, int configId);
    void redo() override;
    void undo() override;

private:
    int m_id;
    _RadioConfigInfo m_config;
    std::vector<std::unique_ptr<CRemoveAPCmd>> m_children;
};

/// Renames an access point or a configuration. An empty name changes nothing.
class CRenameAPCfgCmd : public CPredictCmd {
public:
    CRenameAPCfgCmd(PlanEditor& editor, bool isAP, int id, const QString& name);
    void redo() override { Rename(m_after); }
    void undo() override { Rename(m_before); }

private:
    void Rename(const QString& name);

    bool m_isAP;
    int m_id;
    QString m_before;
    QString m_after;
};

class CChangeAPParentCmd : public CPredictCmd {
public:
    CChangeAPParentCmd(PlanEditor& editor, int apId, int configId);
    void redo() override { m_editor.StoreAP(m_id, {m_configId, m_before.name}); }
    void undo() override { m_editor.StoreAP(m_id, m_before); }

private:
    int m_id;
    int m_configId;
    _RadioAPInfo m_before;
};

/// Replaces the records of some radios.
class CSetRadiosCmd : public CPredictCmd {
public:
    void redo() override { Store(m_after); }
    void undo() override { Store(m_before); }

protected:
    CSetRadiosCmd(PlanEditor& editor, const QList<int>& radioIds, const QString& text);

    std::vector<_RadioInfo> m_before;
    std::vector<_RadioInfo> m_after;

private:
    void Store(std::vector<_RadioInfo>& radios);
};

/// A radio whose name is empty, or is the one that it was given automatically, is named after its new settings.
class CEditRadioCmd : public CSetRadiosCmd {
public:
    CEditRadioCmd(PlanEditor& editor, _RadioInfo radio);
};

/// The radio takes the position and the tick of its new access point, as a new one would.
class CChangeRadioParentCmd : public CSetRadiosCmd {
public:
    CChangeRadioParentCmd(PlanEditor& editor, int radioId, int apId);
    void redo() override;
    void undo() override;

private:
    bool m_gainsTick;
};

/// Moves a radio together with the others of its access point. The steps of a drag merge into one undo step.
class CMoveRadioCmd : public CSetRadiosCmd {
public:
    /// Without a `height`, each radio keeps its own.
    CMoveRadioCmd(PlanEditor& editor, int radioId, SceneStep move, std::optional<double> height = {});
    int id() const override { return MoveRadioId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    int m_id;
    SceneStep m_move;
    std::optional<double> m_height;
};

/// A radio with the default settings that hangs from the ceiling above the point.
_RadioInfo NewRadioAt(FloorVector point, double ceilingHeight);
