#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlPath.h"
#include "engine/tobjects/TObjectBase.h"
#include "engine/tobjects/TObjectListEventSink.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zyn {

class GameContext;
class MessageDefinition;
class Screen;
class SettingsNode;
class TControlList;
class TObject;
class TObjectFactory;

// Chooses objects for TObjectList::GetObject.
class TObjectPredicate {
public:
    virtual ~TObjectPredicate() = default;
    virtual bool Test(TObjectBase * object) const = 0;
};

// The objects of one screen or panel in drawing order, the first drawn first. Loaded from a
// description node: "TObjects" elements and, inside them, any non-type element are groups;
// an element whose name passes the type-name rule holds one object per child when a factory
// has that name, and is skipped otherwise; a child named like its type holds defaults.
class TObjectList : public virtual RefCounter, public EventSourceT<TObjectListEventSink> {
public:
    using Objects = std::vector<RefCounterPtr<TObjectBase>>;

    // The deepest nesting of groups and nested lists (panels) a description may have.
    static constexpr int c_MaxNesting = 32;

    static RefCounterPtr<TObjectList> Create(Screen & screen, const XmlPath & path, ProgressInfo progress);
    static RefCounterPtr<TObjectList> Create(Screen & screen, const SettingsNode & node, ProgressInfo progress);
    // From a node that is itself a type element; throws when no factory has its name.
    static RefCounterPtr<TObjectList> CreateOneType(Screen & screen, const XmlPath & path, ProgressInfo progress);
    static RefCounterPtr<TObjectList> CreateOneType(Screen & screen, const SettingsNode & node, ProgressInfo progress);

    // Also what panels use for their nested lists.
    TObjectList(Screen & screen, const SettingsNode & node, bool oneType, ProgressInfo progress);
    // Drops the control list, then releases the objects without telling anyone.
    ~TObjectList() override;
    TObjectList(const TObjectList &) = delete;
    TObjectList & operator=(const TObjectList &) = delete;

    // The enabled objects, and the optional ones only while performance allows.
    void CalcScene(float dt);
    void Render();

    bool GetObject(const TObjectPredicate & predicate, RefCounterPtr<TObjectBase> & out) const;
    // The first object of type T whose path ends with the name; panels are not searched.
    template <class T>
    bool FindTypedObject(const std::string & name, RefCounterPtr<T> & out) const;
    // The same; throws when there is none.
    template <class T>
    void GetTypedObject(const std::string & name, RefCounterPtr<T> & out) const;
    // The same, throwing only when required; whether it was found.
    template <class T>
    bool GetTypedObject(const std::string & name, RefCounterPtr<T> & out, bool required) const;
    // The object of type T with exactly that object name, here or in the panels, searched
    // as GetObjectDeep does.
    template <class T>
    bool FindTypedObjectDeep(const std::string & name, RefCounterPtr<T> & out) const;

    void ReleaseObject(TObjectBase * object);
    void ReplaceObject(TObjectBase * old, TObjectBase & replacement);
    // Makes real the proxies whose path ends with path; true when any such entry is or
    // became a real object, which then goes to *loaded.
    bool LoadObjects(const std::string & path, Objects * loaded);
    // Turns the real objects whose path ends with path back into proxies.
    void UnloadObjects(const std::string & path);
    // In front of before in drawing order, or at the end when before is null or absent;
    // one add event for all.
    void InsertObjects(const Objects & objects, TObjectBase * before);

    void MoveToFrontInZOrder(TObjectBase * object);
    void SendToBackInZOrder(TObjectBase * object);
    // Swaps a and b when b is drawn before a.
    void EnsureZOrder(TObjectBase * a, TObjectBase * b);

    // Of the objects directly in the list, not of panel children.
    void SetEnabled(bool enabled) const;
    TObjectBase * GetFrontObject() const { return m_Objects.empty() ? nullptr : m_Objects.front().Get(); }
    const Objects & GetObjectVector() const { return m_Objects; }
    Screen & GetScreen() const { return m_Screen; }
    const std::string & GetPath() const { return m_Path; }
    // The relay of every control event of the list, made on the first call.
    TControlList & GetControls();
    // The definition of the "TMessage" object whose path ends with name, else the one
    // described at the list's path + "/TMessage/" + name; whether the message text was found.
    bool GetMessageW(const std::string & name, MessageDefinition & out) const;

private:
    void LoadList(const SettingsNode & node, ProgressInfo progress);
    void LoadListImpl(const SettingsNode & node, ProgressInfo progress, bool inGroup);
    void LoadOneType(const SettingsNode & node, ProgressInfo progress);
    void CreateObjects(const TObjectFactory & factory, const SettingsNode & typeElement, ProgressInfo progress);
    bool CreateObject(const TObjectFactory & factory, SettingsNode & node, bool allowOnDemand, ProgressInfo progress,
                      RefCounterPtr<TObjectBase> & out);
    Objects::iterator Find(const TObjectBase * object);
    // Fires the release of an object of the list; its place afterwards, or the end.
    Objects::iterator AnnounceRelease(TObjectBase * object);
    // To the end of the drawing order (front) or to its beginning.
    void MoveInZOrder(TObjectBase * object, bool toFront);
    void Fire(void (TObjectListEventSink::*handler)(TObjectList &, const Objects &), TObjectBase & object);
    // Names the object, and the screen's settings with their file and line, where the
    // object is missing.
    [[noreturn]] void ThrowNotFound(const std::string & name, const std::type_info & type) const;

    Screen & m_Screen;
    std::string m_Path;
    // "DOCUMENT, line N" of the list's settings; "" when made from none.
    std::string m_Where;
    bool m_OneType;
    Objects m_Objects;
    std::unique_ptr<TControlList> m_pControls;
};

// Whether the list calculates and draws the object now: enabled, and when optional, neither
// in low-performance mode nor while the renderer measures too low a frame rate.
bool IsObjectProcessed(const TObject & object, GameContext & context);
// Appends the objects and tells the list's sinks once.
void AddObjects(const TObjectList::Objects & objects, TObjectList & list);
// Searches the list in order and, right after each panel that does not match, the panel's
// own list; the first match goes to result. False, with result untouched, when none matches.
bool GetObjectDeep(const TObjectList & list, const TObjectPredicate & predicate, RefCounterPtr<TObjectBase> & result);

// The first object of type T in the list whose path ends with name ("OK", "TButton/OK").
template <class T>
bool FindTObject(const std::string & name, RefCounterPtr<T> & out, const TObjectList & list)
{
    for (const RefCounterPtr<TObjectBase> & object : list.GetObjectVector()) {
        T * typed = dynamic_cast<T *>(object.Get());
        if (typed && object->IsNamed(name)) {
            out = typed;
            return true;
        }
    }
    return false;
}

template <class T>
bool TObjectList::FindTypedObject(const std::string & name, RefCounterPtr<T> & out) const
{
    return FindTObject(name, out, *this);
}

template <class T>
void TObjectList::GetTypedObject(const std::string & name, RefCounterPtr<T> & out) const
{
    GetTypedObject(name, out, true);
}

template <class T>
bool TObjectList::GetTypedObject(const std::string & name, RefCounterPtr<T> & out, bool required) const
{
    if (FindTObject(name, out, *this)) {
        return true;
    }
    if (required) {
        ThrowNotFound(name, typeid(T));
    }
    return false;
}

template <class T>
bool TObjectList::FindTypedObjectDeep(const std::string & name, RefCounterPtr<T> & out) const
{
    class TypedName : public TObjectPredicate {
    public:
        explicit TypedName(const std::string & name) : m_Name(name) {}
        bool Test(TObjectBase * object) const override
        {
            return dynamic_cast<T *>(object) && object->GetObjectName() == m_Name;
        }

    private:
        const std::string & m_Name;
    };
    RefCounterPtr<TObjectBase> found;
    if (!GetObjectDeep(*this, TypedName(name), found)) {
        return false;
    }
    out = dynamic_cast<T *>(found.Get());
    return true;
}

} // namespace zyn
