#pragma once

#include "app/document/CZubDoc.h"
#include "app/document/plan/Catalogues.h"
#include "app/predict/commands/BarrierCommands.h"
#include "app/predict/commands/RadioCommands.h"

/// A survey with nothing but a white floor plan.
inline SurveyData BlankFloor(double widthM, double depthM, int pixelsPerMetre = 10) {
    SurveyData data;
    QImage picture(int(widthM * pixelsPerMetre), int(depthM * pixelsPerMetre), QImage::Format_RGB32);
    picture.fill(Qt::white);
    data.mapImage = CZubDoc::EncodePixmap(picture, "plan.png");
    data.props.imageFilenameOriginal = "plan.png";
    data.props.scale = 1000.0f / float(pixelsPerMetre);
    data.props.scaleConfirmed = true;
    data.props.width = int(widthM * 1000);
    data.props.height = int(depthM * 1000);
    data.props.upperLeft = {0, 0};
    return data;
}

inline _Barrier MakeBarrier(FloorVector start, FloorVector end, BarrierType type = BarrierType::Wall) {
    _Barrier barrier = BarrierTypeDefaults(type).ToBarrier(3);
    barrier.start = start.ToPoint();
    barrier.end = end.ToPoint();
    return barrier;
}

/// Edits as a user would make them; each returns the new id.
struct PlanAuthor {
    PlanEditor& editor;

    int Add(const _Barrier& barrier) const {
        editor.Push<CAddBarrierCmd>(barrier);
        return editor.Plan().barriers.CurrentId();
    }

    int Wall(FloorVector start, FloorVector end) const { return Add(MakeBarrier(start, end)); }

    int Opening(int wallId, FloorVector near, BarrierType type = BarrierType::Window) const {
        const BarrierState opening =
            NewOpening(*editor.Plan().barriers.Find(wallId), type, near, editor.CeilingHeight());
        editor.Push<CAddSubBarrierCmd>(opening.barrier, *opening.placement);
        return editor.Plan().barriers.CurrentId();
    }

    int Radio(const _RadioInfo& radio, int apId = -1, std::optional<bool> checked = true) const {
        editor.Push<CAddRadioCmd>(radio, apId, checked);
        return editor.Plan().radios.LastAddedId();
    }

    int RadioAt(FloorVector point, int apId = -1, std::optional<bool> checked = true) const {
        return Radio(NewRadioAt(point, editor.CeilingHeight()), apId, checked);
    }

    int AP(const QString& name = {}, int configId = -1) const {
        editor.Push<CAddAPCmd>(editor.NewAPId(), configId, name);
        return editor.Plan().lastAPId;
    }

    int Config(const QString& name = {}) const {
        editor.Push<CAddConfigCmd>(editor.NewConfigId(), name);
        return editor.Plan().lastConfigId;
    }

    _Barrier Barrier(int id) const { return editor.Plan().barriers.Items().value(id); }
};

/// An open survey of 20 m x 10 m, without any window.
struct OpenPlan {
    OpenPlan() { document.Replace(BlankFloor(20, 10)); }

    CZubDoc document;
    PlanEditor editor{document};
    PlanAuthor author{editor};
    const PredictivePlan& plan = document.plan;
};
