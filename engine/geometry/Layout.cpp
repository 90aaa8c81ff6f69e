#include "engine/geometry/Layout.h"

Layout::Layout(int dimension) : Component("Layout"), localTransformation(dimension), globalTransformation(dimension) {
    name = "layout";
    renderWithParent = true;
}

Layout::~Layout() {
    LeaveMovingLayouts();
}

void Layout::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(translation);
    ForgetRemoved(rotation);
    ForgetRemoved(array);
}

Translation& Layout::EnsureTranslation() {
    if (!translation)
        translation = CreateChild<Translation>();
    return *translation;
}

Rotation& Layout::EnsureRotation(const VectorQUICK& axis) {
    if (!rotation)
        rotation = CreateChild<Rotation>(Coordinates(3), Direction(axis), 0.0);
    return *rotation;
}

Array& Layout::EnsureArray() {
    if (!array)
        array = CreateChild<Array>();
    return *array;
}

bool Layout::buildTransformations() {
    return Build(TranslationMatrix::Rebuild);
}

bool Layout::Build(TranslationMatrix translationMatrix) {
    localTransformation.Initialize();
    if (rotation) {
        rotation->coord.Transformed(false);
        rotation->dir.Transformed(false);
        rotation->buildTrans();
        localTransformation.Add(*rotation);
    }
    if (translation) {
        if (translationMatrix == TranslationMatrix::Rebuild)
            translation->buildTrans();
        localTransformation.Add(*translation);
    }
    const MatrixTemplate<double>& local = localTransformation.transMatrix;
    globalTransformation.transMatrix.Assign(local.Rows(), local.Columns(), local.getData(true));
    if (parent) {
        if (const Transformation* upper = parent->GetUpperTransformation())
            globalTransformation.Add(*upper);
        parent->renderChanged = true;
    }
    m_builtInHold = PlacementsHeld::Current();
    return true;
}

bool Layout::setToCentre(const Coordinates& centre) {
    if (translation)
        translation->Set(centre);
    else
        translation = CreateChild<Translation>(centre);
    // Setting the offset, as making the translation, has just built its matrix from it.
    return Build(TranslationMatrix::Current);
}

bool Layout::SetSize(double halfLength) {
    size = halfLength;
    return true;
}

std::map<int, Layout*>& Layout::movingLayouts() {
    static auto* const layouts = new std::map<int, Layout*>;
    return *layouts;
}

void Layout::LeaveMovingLayouts() {
    if (!m_movingKey)
        return;
    if (const auto entry = movingLayouts().find(*m_movingKey); entry != movingLayouts().end() && entry->second == this)
        movingLayouts().erase(entry);
    m_movingKey.reset();
}

bool Layout::checkMoving() {
    LeaveMovingLayouts();
    if ((translation && translation->speed != 0.0) || (rotation && rotation->angleSpeed != 0.0)) {
        m_movingKey = simObjectId;
        movingLayouts()[simObjectId] = this;
    }
    return false;
}

bool Layout::ApplyTransformation(bool) {
    // A rebuild may apply the owner's transformation in its turn.
    if (m_rebuildingOwner || !array || !array->PositionsChanged() || !parent || !parent->TestType("OpticElement"))
        return true;
    m_rebuildingOwner = true;
    PlacementsHeld::Release();
    parent->QuickSetToChildren(true);
    m_rebuildingOwner = false;
    return true;
}

bool Layout::QuickSetFromChildren() {
    SimObject::QuickSetFromChildren();
    return buildTransformations();
}

bool Layout::FromXml(CElement* element) {
    if (!SimObject::FromXml(element))
        return false;
    bool loaded = false;
    if (element->findElementp("Translation"))
        loaded |= LoadPointerFromMap(&EnsureTranslation(), "Translation");
    if (element->findElementp("Rotation"))
        loaded |= LoadPointerFromMap(&EnsureRotation(VectorQUICK(3)), "Rotation");
    if (element->findElementp("Array"))
        loaded |= LoadPointerFromMap(&EnsureArray(), "Array");
    if (!loaded) {
        statusLog_p() << "Layout::FromXml() failed .. too few parts\n";
        return false;
    }
    return buildTransformations();
}

bool Layout::ToXml(CElement* element) {
    Update();
    return ToXml(element, false);
}
