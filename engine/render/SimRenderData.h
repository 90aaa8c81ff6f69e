#pragma once

#include <vector>

class RenderOpengl;

/// The renderers a calculation driver may be given, apart from the ones it refreshes. It does not own them.
class SimRenderData {
public:
    virtual ~SimRenderData() = default;

    void AddOpticsRenderer(RenderOpengl* renderer);
    void AddProfileRenderer(RenderOpengl* renderer);

    bool opticsRenderer = false;
    bool profileRenderer = false;
    std::vector<RenderOpengl*> opticsRenderers;
    std::vector<RenderOpengl*> profileRenderers;
};
