#pragma once

#include "app/document/SurveyData.h"

#include <functional>

/// A survey made by hand, with positions in metres.
struct SmallSurvey : SurveyData {
    SmallSurvey(int apCount, double widthM, double heightM, QPoint lowerLeftMm = {}) {
        accessPoints.resize(apCount);
        if (widthM > 0) {
            props.width = int(widthM * 1000);
            props.height = int(heightM * 1000);
            props.upperLeft = lowerLeftMm + QPoint(0, props.height);
        }
    }

    _DataEntry& Add(double xM, double yM, std::vector<_APStats> readings, int mergeRun = 0) {
        _DataEntry& entry = entries.emplace_back();
        entry.x = int(std::lround(xM * 1000));
        entry.y = int(std::lround(yM * 1000));
        entry.content = ContentWiFi;
        entry.mergeRun = mergeRun;
        entry.readings = std::move(readings);
        NoteHeardAPs(entry);
        return entry;
    }

    /// A data point every `stepM` over the plan, hearing every access point with `signalDbm(ap, x, y)`.
    void Walk(int stepM, const std::function<double(int, double, double)>& signalDbm) {
        const MapRect plan = props.PlanRect();
        for (int y = (plan.bottom + 999) / 1000; y * 1000 <= plan.top; y += stepM) {
            for (int x = (plan.left + 999) / 1000; x * 1000 <= plan.right; x += stepM) {
                std::vector<_APStats> readings;
                for (int ap = 0; ap < std::ssize(accessPoints); ++ap)
                    readings.push_back({ap, int(std::lround(signalDbm(ap, x, y)))});
                Add(x, y, readings);
            }
        }
    }
};
