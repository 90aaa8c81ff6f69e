#include "engine/propagation/Profile.h"

#include "engine/geometry/PointList.h"

Profile::Profile() {
    objTypeStr = "Profile";
    renderWithParent = true;
    hasScaleBar = true;
}

bool Profile::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    SimObject::ToRenderData(records);
    return true;
}
