#pragma once

#include "engine/base/Element.h"
#include "engine/base/ThreadHold.h"
#include "engine/objects/ActionAble.h"
#include "engine/objects/ObjectMemory.h"
#include "engine/objects/ObjectRenderData.h"
#include "engine/objects/Renderable.h"
#include "engine/objects/TextRenderData.h"
#include "engine/objects/TypeName.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Layout;
class SimulationResources;
class Transformation;

/// The base of everything in a scene: an id, a type and a name, owned children, a placement, and persistence.
///
/// Constructing and destroying an object that never took an id allocates nothing and takes no lock. One tree is changed
/// by one thread at a time. Its objects may be destroyed in any order: a child that is deleted leaves its owner.
class SimObject : public ActionAble, public Renderable {
public:
    static constexpr int noId = -1;

    SimObject();
    /// Copies type, name and flags. The copy has no id, caption, element, parent, layout or children.
    SimObject(const SimObject& other);
    SimObject& operator=(const SimObject&) = delete;
    ~SimObject() override;

    // Memory. A scene is thousands of small objects, made one after another as a system is read and all destroyed
    // together: they come from pools of blocks of their own size, which hand out and take back a block for a small part
    // of what the heap takes. Over-aligned kinds go to the heap.

    static void* operator new(std::size_t bytes);
    static void operator delete(void* object, std::size_t bytes) noexcept;
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return ::operator new(bytes, alignment);
    }
    static void operator delete(void* object, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(object, alignment);
    }

    // Identity

    /// Takes a new id (an earlier one stays valid), makes the layout and takes a render id.
    virtual bool Initialize();
    /// What SimObject::Initialize does, with the id that ReserveId kept for this object: one made later than planned
    /// then leaves the numbering of all others as it would have been.
    bool InitializeReserved(int reservedId);
    int GetSimObjectID() const { return simObjectId; }
    static SimObject* GetObjectGlobally(int id);
    /// An id that no object has, and that Initialize will not issue.
    static int ReserveId();
    /// As many calls of ReserveId in a row, under one lock.
    static void ReserveIds(std::span<int> ids);
    /// The same for `count` ids where they come in a row, as they most often do: the first of them. noId, having
    /// reserved none, where they might not.
    static int ReserveIdRun(std::size_t count);

    /// The catalogue of materials, antennas and access points.
    static SimulationResources& resources();
    /// Empties the catalogue and the id registry. No engine object may exist.
    static bool ClearStaticSpace();

    // Names and types

    bool SetName(std::string_view newName);
    /// Changes whenever any object is named, so that a cache of names can tell whether it still holds.
    static unsigned NamingCount();
    const std::string& GetName() const { return name; }
    bool GetName(std::string& out) const;
    std::string_view GetType() const { return objTypeStr.View(); }
    bool TestName(std::string_view text) const { return name == text; }
    bool TestNameId(int id) const { return objNameId == id; }
    bool TestType(const char* text) const { return text && objTypeStr == text; }
    bool TestType(std::string_view text) const { return objTypeStr == text; }
    bool TestTypeId(int id) const { return objTypeId == id; }
    bool SetCaption(std::string caption);
    /// False when there is none.
    bool GetCaption(std::string& out) const;
    bool getAutoCaption() const { return autoCaption; }

    // The tree

    /// Takes ownership, from an earlier owner too. False when the object is a child already, is null, or owns this one.
    bool AddChild(SimObject* child);
    template <class T>
    T* AddChild(std::unique_ptr<T> child) {
        T* observed = child.get();
        AddChild(static_cast<SimObject*>(child.release()));
        return observed;
    }
    /// Makes one of this object's data members a child, so that it is saved and placed. It is never deleted from here,
    /// and Empty leaves it in place.
    bool AddMemberChild(SimObject& member);
    /// Makes a T, adds it as a child and initialises it, in that order.
    template <class T, class... Arguments>
    T* CreateChild(Arguments&&... arguments) {
        T* child = AddChild(std::make_unique<T>(std::forward<Arguments>(arguments)...));
        child->Initialize();
        return child;
    }

    /// Without deleteIt the caller becomes the owner. False when it is not a child.
    bool RemoveChild(SimObject* child, bool deleteIt);
    /// Removes all matching children in one pass, and returns how many.
    int RemoveChildrenIf(const std::function<bool(SimObject*)>& matches, bool deleteThem);
    /// These four always return false.
    bool RemoveChildrenName(std::string_view childName, bool deleteThem);
    bool RemoveChildrenName(int nameId, bool deleteThem);
    bool RemoveChildrenType(std::string_view type, bool deleteThem);
    bool RemoveChildrenType(int typeId, bool deleteThem);
    /// Deletes the children and the actions.
    virtual bool Empty();

    const ObjectMemory::Vector<SimObject*>& Children() const { return m_children; }
    bool IsChild(const SimObject* object) const { return object && object->m_owner == this; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    SimObject* GetChild(int position) const;
    SimObject* GetChildNamed(std::string_view childName) const;
    SimObject* GetChildTyped(std::string_view type) const;
    SimObject* GetChildWithId(int id, bool recursive) const;

    /// Sets only the link upward, for an object that is placed in a parent's frame without being owned by it.
    bool SetParent(SimObject* newParent);
    SimObject* GetParent() const { return parent; }

    // Quick set: a few values of an object, from which its children are derived

    bool getQuickSet() const { return quickSet; }
    bool setQuickSet(bool on);
    bool GetIsQuickSet() const { return isQuickSet; }
    virtual bool SetIsQuickSet(bool on);
    virtual bool QuickSetToChildren(bool flag);
    virtual bool QuickSetFromChildren();
    virtual bool RemoveQuickSet() { return false; }
    virtual bool LeaveOnlyQuickSet() { return false; }
    virtual bool IsQuickSetParam(int /*simObjectId*/) { return false; }
    virtual bool IsReSimParam(int /*parameterName*/) { return false; }
    virtual bool SetUpdateQuickSet(bool value, bool recursive);
    virtual bool GetUpdateQuickSet() { return updateQuickSet; }
    virtual bool IsAlwaysQuickSet() { return alwaysQuickSet; }
    virtual bool ShowInDataTree() { return showInDataTree; }
    void SetShowInDataTree(bool on) { showInDataTree = on; }

    // Placement. Without hasLayout there are no transformations, and the getters give null.

    Layout* GetLayout() const { return layout; }
    /// Makes a layout that is made on demand first.
    Layout* GetLayout() { return layoutOnDemand ? EnsureLayout() : layout; }
    bool UpdateLayout();
    /// Updates the layouts of the subtree. A child may rebuild this object's children meanwhile.
    virtual bool ApplyTransformation(bool flag);
    /// As ApplyTransformation, for an object whose layout was built just now, nothing having moved since: the children
    /// take that placement as it is, rather than the layout being built again to the same values.
    bool ApplyBuiltTransformation(bool flag);
    Transformation* GetGlobalTransformation();
    Transformation* GetUpperTransformation();
    /// While one is held on a thread, a layout built there stays as built: asking for an object's placement again does
    /// not build it, and every layout above it, once more. For a stretch of work that places the objects and then only
    /// reads their placements. An array that moves its children ends it, as they may move while they are placed.
    class PlacementsHeld : public ThreadHold<PlacementsHeld> {
    public:
        // Current() is what a layout built now keeps, to be known as built while the hold lasts.

        /// Until the end of the innermost hold, placements are built as without one.
        static void Release() { Enter(0); }

        /// Takes part, on the calling thread, in the hold `hold` (Current on the thread that holds it), for a share
        /// of the work that that thread hands the pool meanwhile: the layouts built in that hold count as built here.
        class Joined {
        public:
            explicit Joined(unsigned long hold) : m_outer(Enter(hold)) {}
            ~Joined() { Enter(m_outer); }
            Joined(const Joined&) = delete;
            Joined& operator=(const Joined&) = delete;

        private:
            unsigned long m_outer;
        };
    };
    Transformation* GetLocalTransformation();
    int GetLayoutPositionCount();
    bool SetLayoutPosition(int position);

    // Drawing. A subclass that overrides one of these brings the others back with a using-declaration.

    virtual bool ToRenderData(ObjectRenderData* record);
    /// Collects the records of the children that are drawn with their parent.
    virtual bool ToRenderData(ObjectRenderList* records);
    virtual bool ToRenderData(TextRenderData* record);
    virtual bool ToRenderData(TextRenderList* records);

    // Actions

    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent* event) override;
    using ActionAble::ReceivePressEvent;
    using ActionAble::ReceiveReleaseEvent;
    virtual bool SetActions(int /*key*/) { return false; }
    virtual bool ReceiveEditOption(eActionEditOptions) { return false; }

    // Persistence. An override of FromXml calls its base first and then loads each kind of child that it expects.

    /// False when the element has no id. An id that is taken is replaced, in the element too.
    virtual bool FromXml(CElement* element);
    /// Updates the element in place. In quick-set mode only quick-set children are written, and `compact` leaves out
    /// city parts and test points as well.
    virtual bool ToXml(CElement* element, bool compact);
    /// The element that the object was last loaded from or written to, while that exists.
    CElement* GetBoundElement() const;
    static bool SetAttributeDisplay(CElement* element);

    /// T is a text, bool, double, float or int.
    template <class T>
    static Attribute* LoadAttributeToElement(CElement* element, eAttrNameId id, const T& value, bool display = true,
                                             bool edit = false, bool textBox = false, bool dropBox = false) {
        Attribute* attribute = element->findAttributep(id, true);
        attribute->set(id, value);
        return attribute->setDisplayEditTextDropBox(display, edit, textBox, dropBox);
    }
    /// False, leaving the value as it is, when the attribute is missing.
    template <class T>
    static bool LoadAttributeFromElement(const CElement* element, eAttrNameId id, T& value) {
        const Attribute* attribute = element->findAttributep(id);
        return attribute && attribute->get(value);
    }
    static bool getAttributeValue(std::string& text, const CElement* element, eAttrNameId id) {
        return LoadAttributeFromElement(element, id, text);
    }

    /// Counts, on this thread and while it lives, the elements that a load had to pass over: those that failed to
    /// load, and those that say of no type. A file whose tally is not zero was not read whole.
    class LoadTally {
    public:
        LoadTally();
        ~LoadTally();
        LoadTally(const LoadTally&) = delete;
        LoadTally& operator=(const LoadTally&) = delete;
        int Failures() const { return m_failures; }
        static void Count();

    private:
        LoadTally* m_outer;
        int m_failures = 0;
    };

    /// Files the element's children by their type for the loaders below, in place of those filed before. Each filed
    /// element is handed out once.
    bool LoadXmlToMapping(CElement* element);
    bool HasFiledElement(std::string_view type) const;
    CElement* TakeFiledElement(std::string_view type);
    /// For a container that is loaded again from its own element: the children that it has are not made a second time.
    void DropElementsOfLiveChildren();
    /// Ends a load, with a warning for each element that nobody took.
    void DropFiledElements();

    /// Loads a new T(arguments...) from every filed element of the type; each that loads becomes a child and is
    /// appended to the list. True when at least one did.
    template <class T, class... Arguments>
    bool LoadVectorFromMap(std::vector<T*>* list, std::string_view type, const Arguments&... arguments) {
        bool loaded = false;
        statusLog_p() << "loading from map " << type << "\n";
        while (CElement* element = TakeFiledElement(type)) {
            auto made = std::make_unique<T>(arguments...);
            T* object = made.get();
            if (LoadNewChild(element, std::move(made), type)) {
                list->push_back(object);
                loaded = true;
            }
        }
        return loaded;
    }
    /// Loads an object from the element. On success it is a child, so it must not be a member or owned elsewhere.
    bool LoadPointerFromElement(CElement* element, SimObject* object, std::string_view type);
    /// The same with the next filed element of the type; false when there is none.
    bool LoadPointerFromMap(SimObject* object, std::string_view type);
    /// Makes the child first, when there is an element for it. It stays even when its load fails.
    template <class T>
    bool LoadPointerFromMap(T** object, std::string_view type) {
        CElement* element = TakeFiledElement(type);
        if (!element)
            return false;
        T* made = CreateChild<T>();
        *object = made;
        return LoadPointerFromElement(element, made, type);
    }

    // Comparison, time and printing

    /// Compares type, name and, pair by pair, the children. Overrides cast `other` to their own class.
    virtual bool CheckEq(SimObject* other);
    static bool SetTime(double time);
    static bool AdvanceTime(double step);
    bool Print() override { return true; }

    static inline double simTime = 0;

    bool hasLayout = false;        ///< Set by the constructors of classes that are placed in space.
    bool hasScaleBar = false;      ///< Drawn when renderScale is set too.
    bool renderWithParent = false; ///< The parent collects this object's records with its own.
    bool renderChanged = true;     ///< The drawing is out of date.
    bool renderLayout = true;
    bool renderAxes = false;
    bool renderScale = false;
    bool renderGrid = false;
    bool show = true;
    bool transient = false; ///< Never saved, because loading builds it anew.
    /// Set before Initialize: the layout is made when something asks for it, and until then the object lies where its
    /// parent does. A wall's faces are placed by their points, and a large building has a hundred thousand of them.
    bool layoutOnDemand = false;
    /// Set before Initialize by a maker that places the object right after: Initialize makes the layout but leaves it
    /// unjoined to the parent's, as placing it joins it anew. Initialize clears it.
    bool placedByMaker = false;

protected:
    /// For a subclass, which names its own type here as the object is made rather than renaming it afterwards. The
    /// literal is held, not copied.
    explicit SimObject(StaticText typeName);
    /// Room for this many more children, for a class that knows how many it is about to take.
    void ReserveChildren(std::size_t more) { m_children.reserve(m_children.size() + more); }

    /// Called after children have left this object, however that came about, and before they are deleted. A class that
    /// keeps pointers to its children overrides it, calls its base, and passes each pointer or list to ForgetRemoved.
    virtual void ChildrenRemoved();
    template <class T>
    void ForgetRemoved(T*& child) const {
        if (!IsChild(child))
            child = nullptr;
    }
    template <class T, class Allocator>
    void ForgetRemoved(std::vector<T*, Allocator>& list) const {
        std::erase_if(list, [this](const T* child) { return !IsChild(child); });
    }

    /// Visits the children in order. The visit may remove children, and add some, which are then visited too.
    void ForEachChild(const std::function<void(SimObject*)>& visit);
    /// Makes the layout when the object should have one and has none. Null without hasLayout.
    Layout* EnsureLayout();
    /// Whether Initialize leaves the layout to be made on demand.
    bool DefersLayout() const;

    TypeName objTypeStr; ///< The tag of the object's element; each subclass sets its own.
    std::string name = "unNamed";
    SimObject* parent = nullptr;
    Layout* layout = nullptr; ///< One of the children.
    bool autoCaption = false;
    bool isQuickSet = false;     ///< Quick-set mode: only quick-set children are saved.
    bool updateQuickSet = true;  ///< The quick-set values have to be passed down again.
    bool quickSet = false;       ///< This object is itself a quick-set item.
    bool alwaysQuickSet = false; ///< Always passes quick-set values down.
    bool showInDataTree = true;
    int objTypeId = -1;
    int objNameId = -1;
    int simObjectId = noId; ///< Next to m_owner, so that finding a child by id reads one cache line of it.

private:
    struct Extras;

    /// Places the children where this object's layout, just brought up to date, puts them.
    void PlaceChildren(bool flag);
    /// Places the children in shares on the pool of the calling thread, where placing each writes nothing outside
    /// itself. False without a pool, having placed none, or where a child is found whose placing may write elsewhere,
    /// having placed some: the caller then places them all in order, as placing one again changes nothing.
    bool PlaceChildrenOnThreads(bool flag);
    /// Whether placing the object and all below it writes nothing but them: no layout is made on the way, and no array
    /// rebuilds its owner's children.
    bool PlacesAlone() const;

    Extras& MakeExtras();
    /// Registers the wanted id or, when that is taken or not positive, a new one.
    void TakeId(int wantedId);
    void ReleaseIds();
    void Disown(SimObject* child, std::size_t position);
    void RemoveFromChildren(SimObject* child);
    void DestroyChildren();
    void FollowParentArray();
    /// Makes the layout, and the parent's where that is made on demand, as UpdateLayout does, without building the
    /// placement.
    void PrepareLayoutForPlacing();
    void AddLayoutRecords(ObjectRenderData* record);
    bool LoadNewChild(CElement* element, std::unique_ptr<SimObject> object, std::string_view type);
    void WriteChildren(CElement* element, bool compact);

    int m_layoutId = noId; ///< Kept for a layout that is made on demand.
    bool m_isMember = false;
    SimObject* m_owner = nullptr; ///< Whose children hold this object; the parent unless SetParent said otherwise.
    /// Owned. From the scene's small blocks: most objects have a few children, and a scene has thousands of objects.
    ObjectMemory::Vector<SimObject*> m_children;
    std::unique_ptr<Extras> m_extras; ///< What few objects need, made on demand.
};
