#pragma once

#include "engine/geometry/Array.h"
#include "engine/geometry/Transformation.h"

#include <map>

/// Places its parent, the owner. A point of the owner's frame is rotated, then translated, then placed by the frame
/// above. The array part enters neither transformation: it only spreads the owner's children.
class Layout : public Component {
public:
    explicit Layout(int dimension = 3);
    ~Layout() override;

    /// Both transformations are valid only after this, and the owner's drawing is then out of date.
    bool buildTransformations();
    bool Update() { return buildTransformations(); }
    /// Whether it was built during the placements hold of the calling thread (see SimObject::PlacementsHeld).
    bool BuiltWhileHeld() const { return m_builtInHold != 0 && m_builtInHold == PlacementsHeld::Current(); }
    /// Copies the offset.
    bool setToTranslation(const Translation& source) { return setToCentre(source.coord); }
    bool setToCentre(const Coordinates& centre);
    bool SetSize(double halfLength);

    /// The layouts with a speed or an angular speed, by id. Not locked.
    static std::map<int, Layout*>& movingLayouts();
    /// Enters or leaves movingLayouts. Always false.
    bool checkMoving();

    /// Lets a scene element rebuild its children when the array has changed.
    bool ApplyTransformation(bool forward) override;
    bool QuickSetFromChildren() override;
    bool ShowInDataTree() override { return translation || rotation || array; }
    /// False for an element without any part.
    bool FromXml(CElement* element) override;
    using Component::ToXml;
    bool ToXml(CElement* element);
    static bool PostProcess() { return true; }

    // Editing
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent*) override { return false; }

    /// The parts are children, and null when absent.
    Translation* translation = nullptr;
    Rotation* rotation = nullptr;
    Array* array = nullptr;
    Transformation localTransformation;
    Transformation globalTransformation;
    /// The half-length of the drawn axes.
    double size = 1.0;

protected:
    void ChildrenRemoved() override;

private:
    /// Whether the translation's matrix is built anew from its offset, or is current: built since the offset, the
    /// speed or the time last changed.
    enum class TranslationMatrix { Rebuild, Current };
    bool Build(TranslationMatrix translationMatrix);
    Translation& EnsureTranslation();
    Rotation& EnsureRotation(const VectorQUICK& axis);
    Array& EnsureArray();
    void LeaveMovingLayouts();
    void CarryOut(const std::string& action, eActionSource source, int key);
    void RemoveParts();

    std::optional<int> m_movingKey;
    unsigned long m_builtInHold = 0;
    bool m_rebuildingOwner = false;
};
