#pragma once

#include "engine/objects/Component.h"
#include "engine/propagation/LiveList.h"
#include "engine/surfaces/Function.h"

/// A drawing of results, which the renderers show apart from the scene.
class Profile : public Component {
public:
    Profile();
    Profile(const Profile&) = delete;

    /// Every profile, oldest first.
    static const std::vector<Profile*>& profiles() { return LiveList<Profile>::Items(); }

    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderList* records) override;

private:
    FunctionOfPosition m_function;
    LiveList<Profile>::Entry m_listed{this};
};
