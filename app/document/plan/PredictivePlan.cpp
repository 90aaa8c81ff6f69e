#include "app/document/plan/PredictivePlan.h"

std::vector<int> PredictivePlan::SubBarriersOf(int wallId) const {
    std::vector<int> ids;
    for (auto opening = subBarriers.begin(); opening != subBarriers.end(); ++opening)
        if (opening->parentId == wallId)
            ids.push_back(opening.key());
    return ids;
}

int PredictivePlan::GetRadioCount(int apId) const {
    const auto all = radios.Items();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [apId](const _RadioInfo& radio) { return radio.parentId == apId; }));
}
