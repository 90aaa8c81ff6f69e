#pragma once

#include "engine/objects/SimObject.h"

#include <memory>
#include <vector>

// Saving and loading objects that a structure holds in a list of its own, not among its children.

/// Replaces the list by the objects that `loader`, in its FromXml, has filed under the type.
template <class T, class Allocator>
void LoadHeldObjects(SimObject& loader, std::string_view type, std::vector<std::unique_ptr<T>, Allocator>& list) {
    list.clear();
    while (CElement* element = loader.TakeFiledElement(type)) {
        auto object = std::make_unique<T>();
        if (object->FromXml(element))
            list.push_back(std::move(object));
        else
            ParvoBase::statusLog_p() << "loadFromXml() .. " << type << "->FromXml( element) failed\n";
    }
}

/// Makes held objects quick-set children until the end of the scope, so that SimObject::ToXml writes them.
class LentChildren {
public:
    explicit LentChildren(SimObject& borrower) : m_borrower(borrower) {}
    ~LentChildren() {
        for (SimObject* object : m_lent)
            m_borrower.RemoveChild(object, false);
    }
    LentChildren(const LentChildren&) = delete;
    LentChildren& operator=(const LentChildren&) = delete;

    template <class T, class Allocator>
    void Lend(const std::vector<std::unique_ptr<T>, Allocator>& list) {
        for (const auto& object : list) {
            if (object->GetSimObjectID() == SimObject::noId)
                object->Initialize();
            object->setQuickSet(true);
            m_lent.push_back(object.get());
            m_borrower.AddChild(m_lent.back());
        }
    }

private:
    SimObject& m_borrower;
    std::vector<SimObject*> m_lent;
};
