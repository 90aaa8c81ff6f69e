#pragma once

#include "engine/objects/Component.h"

#include <array>
#include <cstdint>
#include <memory>

/// The values that an element gives each test point that it makes: the settings of the point's path and of the power
/// it is to receive, alike for every point, and copies of the element's catch size and receiver gain.
///
/// A floor has hundreds of points, and making seven parameters for each cost more than the rest of the point. So they
/// read them from holders of their own here and from the element (see Component::InheritParameters): each point reads
/// what setting and copying would have given it, and makes them its own copies, under the ids that setting and copying
/// would have given them, only once it changes one or is saved.
class TestPointValues {
public:
    TestPointValues();
    /// A copy holds nothing yet.
    TestPointValues(const TestPointValues&);
    TestPointValues& operator=(const TestPointValues&) = delete;
    ~TestPointValues();

    /// Gives the point, in this order, the path's settings as quick-set parameters, a copy of the element's catch size,
    /// the power as a quick-set parameter and a copy of the element's receiver gain, where the element has them: what
    /// Apply gives, taking the same ids. A point that has parameters or inherited values already is given them by
    /// Apply.
    void Give(Component& point, Component& element);
    /// The same by setting and copying each value.
    static void Apply(Component& point, const Component& element);

private:
    struct Holders;
    /// Made by the first point.
    std::unique_ptr<Holders> m_holders;
    /// What the point made last was given, while the element's values that it read may be what a new point would
    /// read: its values are then given to the next in one step.
    Component::InheritedValues m_last;
    const Component* m_lastElement = nullptr;
    std::array<std::uint64_t, 2> m_lastRevisions = {};
};
