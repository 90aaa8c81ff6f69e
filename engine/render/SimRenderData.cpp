#include "engine/render/SimRenderData.h"

void SimRenderData::AddOpticsRenderer(RenderOpengl* renderer) {
    opticsRenderers.push_back(renderer);
    opticsRenderer = true;
}

void SimRenderData::AddProfileRenderer(RenderOpengl* renderer) {
    profileRenderers.push_back(renderer);
    profileRenderer = true;
}
