/*
 * Builds a screen's object list from its description and maintains it afterwards. Loading walks
 * the description recursively under a depth guard, splitting the progress range among children by
 * subtree size. Each child of a type element becomes an object through the registered factory, or
 * a lazy proxy. Later calls swap proxies and real objects in place, release, insert and reorder
 * entries, and tell the list's sinks through add and release events. Calculation and drawing visit
 * the entries in order and skip disabled objects and, while performance is low, optional ones.
 */
#include "engine/tobjects/TObjectList.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/runtime/StringUtils.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TControlList.h"
#include "engine/tobjects/TMessage.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectFactory.h"
#include "engine/tobjects/TObjectProxy.h"
#include "engine/tobjects/TObjectRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace zyn {

namespace {

// Element name that marks a group; inside a group, non-type children are searched as groups too.
const char c_GroupName[] = "TObjects";

// Counts the groups and nested lists being loaded, so that a description that contains
// itself (through "copy_contents" in a panel) ends with an error instead of a stack overflow.
class NestingGuard {
public:
    explicit NestingGuard(const SettingsNode & node)
    {
        // The check precedes the increment, so 32 levels load and the 33rd throws. A constructor
        // that throws never gets its destructor run, so the depth stays unchanged.
        if (s_Depth >= TObjectList::c_MaxNesting) {
            ExceptionStream() << "T-objects are nested more than " << TObjectList::c_MaxNesting
                              << " levels deep: " << node.GetPath().String() << ExceptionStreamEnd;
        }
        ++s_Depth;
    }
    ~NestingGuard() { --s_Depth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard & operator=(const NestingGuard &) = delete;

private:
    // One counter shared by every list being loaded, so nested panel lists add to the depth of the
    // list that creates them.
    static int s_Depth;
};

int NestingGuard::s_Depth = 0;

// "class zyn::TText", the form the look-up errors name types in.
std::string ClassName(const std::type_info & type)
{
    // Falls back to the raw type name when demangling fails; the unique_ptr frees the buffer
    // __cxa_demangle allocated.
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return std::string("class ") + (status == 0 && demangled ? demangled.get() : type.name());
}

// Visits the children of a node in document order, each with the part of the progress that
// it and its element descendants make up of the node's element descendants.
template <class Visit>
void ForEachChild(const SettingsNode & node, const ProgressInfo & progress, Visit visit)
{
    // With no children the loop never runs, so a zero total is never divided by.
    const float total = static_cast<float>(node.GetChildrenCount(true));
    float done = 0.0f;
    RefCounterPtr<SettingsNodeEnumerator> children;
    node.EnumChildren(children);
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        // A child's share is its own count plus one over the total: with total 10 and a first
        // child counting 3, it gets 0 to 0.4 and the next starts at 0.4. std::min keeps rounding
        // from passing 1.
        const float next = std::min(done + static_cast<float>(child->GetChildrenCount(true) + 1) / total, 1.0f);
        visit(*child, progress.GetSubProgress(done, next, std::string()));
        done = next;
    }
}

RefCounterPtr<SettingsNode> LoadSettingsNode(const XmlPath & path)
{
    RefCounterPtr<SettingsNode> node;
    ResourceLoader::Instance().Settings().GetSettingsNode(path, node);
    return node;
}

} // namespace

RefCounterPtr<TObjectList> TObjectList::Create(Screen & screen, const XmlPath & path, ProgressInfo progress)
{
    return Create(screen, *LoadSettingsNode(path), progress);
}

RefCounterPtr<TObjectList> TObjectList::Create(Screen & screen, const SettingsNode & node, ProgressInfo progress)
{
    // The node may mix groups and type elements; CreateOneType instead treats the node itself as
    // one type element.
    return new TObjectList(screen, node, false, progress);
}

RefCounterPtr<TObjectList> TObjectList::CreateOneType(Screen & screen, const XmlPath & path, ProgressInfo progress)
{
    return CreateOneType(screen, *LoadSettingsNode(path), progress);
}

RefCounterPtr<TObjectList> TObjectList::CreateOneType(Screen & screen, const SettingsNode & node,
                                                      ProgressInfo progress)
{
    return new TObjectList(screen, node, true, progress);
}

// The path and location are kept for later not-found errors. Loading runs entirely inside the
// constructor, so a failed load throws out of construction.
TObjectList::TObjectList(Screen & screen, const SettingsNode & node, bool oneType, ProgressInfo progress)
    : m_Screen(screen), m_Path(node.GetPath().String()), m_Where(node.Where()), m_OneType(oneType)
{
    if (oneType) {
        LoadOneType(node, progress);
    } else {
        LoadList(node, progress);
    }
}

TObjectList::~TObjectList()
{
    // The control list unsubscribes from the objects while they are still here.
    m_pControls.reset();
}

TControlList & TObjectList::GetControls()
{
    // Made on first use and kept until the destructor drops it before the objects.
    if (!m_pControls) {
        m_pControls = std::make_unique<TControlList>(*this);
    }
    return *m_pControls;
}

bool TObjectList::GetMessageW(const std::string & name, MessageDefinition & out) const
{
    RefCounterPtr<TMessage> message;
    // An object already in the list wins. Only otherwise is the description read directly: a list
    // path Screens/Main and name Quit give Screens/Main/TMessage/Quit.
    if (FindTObject(name, message, *this)) {
        out = message->GetMessageDefinition();
        return true;
    }
    return out.Load(XmlPath(m_Path + "/TMessage/" + name), &m_Screen);
}

void TObjectList::LoadList(const SettingsNode & node, ProgressInfo progress)
{
    // Times the whole recursive load and logs one info record. The top node counts as a group only
    // when it is itself named TObjects.
    const double start = SystemInfo::Instance().GetTime();
    LoadListImpl(node, progress, node.GetName() == c_GroupName);
    std::ostringstream line;
    line << node.GetPath().String() << " loaded in " << (SystemInfo::Instance().GetTime() - start) << " seconds";
    WriteFrameworkRecord(e_LogRecord::Info, line.str());
}

void TObjectList::LoadListImpl(const SettingsNode & node, ProgressInfo progress, bool inGroup)
{
    // Held across the recursion below and across objects created here, so panel lists loaded from
    // those objects count toward the same limit.
    const NestingGuard guard(node);
    ForEachChild(node, progress, [this, inGroup](SettingsNode & child, const ProgressInfo & range) {
        const std::string name = child.GetName();
        // The order matters. A TObjects child is always a group. A type-named child without a
        // factory is skipped rather than searched. Any other child is searched only inside a
        // group.
        if (name == c_GroupName) {
            LoadListImpl(child, range, true);
        } else if (TObjectRegistry::IsTObjectTypeName(name)) {
            if (const TObjectFactory * factory = TObjectRegistry::Instance().GetFactory(name)) {
                CreateObjects(*factory, child, range);
            }
        } else if (inGroup) {
            LoadListImpl(child, range, true);
        }
    });
    // Completes this node's range even when every child was skipped or there were none.
    progress.SetProgress(1.0f);
}

void TObjectList::LoadOneType(const SettingsNode & node, ProgressInfo progress)
{
    const NestingGuard guard(node);
    // The node's own name selects the factory; an unknown name throws with the list path.
    const TObjectFactory * factory = TObjectRegistry::Instance().GetFactory(node.GetName());
    if (!factory) {
        ExceptionStream() << "T-object type is not registered: " << node.GetName() << " (" << m_Path << ")."
                          << ExceptionStreamEnd;
    }
    CreateObjects(*factory, node, progress);
}

void TObjectList::CreateObjects(const TObjectFactory & factory, const SettingsNode & typeElement,
                                ProgressInfo progress)
{
    ForEachChild(typeElement, progress, [this, &factory](SettingsNode & child, const ProgressInfo & range) {
        // Defaults are applied to each child before it is examined, including the child named like
        // the type, which CreateObject then skips.
        TObjectBase::MakeObjectNode(child);
        RefCounterPtr<TObjectBase> object;
        if (CreateObject(factory, child, true, range, object)) {
            m_Objects.push_back(object);
        }
        // Completes the child's range whether or not an object was made.
        range.SetProgress(1.0f);
    });
}

bool TObjectList::CreateObject(const TObjectFactory & factory, SettingsNode & node, bool allowOnDemand,
                               ProgressInfo progress, RefCounterPtr<TObjectBase> & out)
{
    const std::string typeName = factory.GetTypeName();
    // The child named like its type holds defaults for its siblings and never becomes an object.
    if (node.GetName() == typeName) {
        return false;
    }
    RefCounterPtr<SettingsNode> source(&node);
    // With copy_contents the named element supplies every setting read below and what the factory
    // is given, in place of the object's own element.
    const std::string copied = node.Attributes().GetString("copy_contents", std::string());
    if (!copied.empty()) {
        source = LoadSettingsNode(copied);
    }
    // In low-performance runtime mode, optional objects are not created at all; those that were
    // created are filtered per frame by IsObjectProcessed.
    if (RuntimeEnvironment::IsLowPerformance() && source->GetValue<bool>("Optional", false)) {
        return false;
    }
    const std::string platforms = source->GetString("Platform", std::string());
    // An empty Platform value means any platform.
    if (!platforms.empty() && !IsPlatformListed(platforms)) {
        return false;
    }
    if (allowOnDemand && source->GetValue<bool>("LoadOnDemand", false)) {
        // The proxy keeps the object's own element: loading it later follows "copy_contents" anew.
        out = new TObjectProxy(m_Screen, node, typeName);
        return true;
    }
    // A factory that leaves out null means no object, and nothing is added.
    factory.Create(m_Screen, *source, progress, out);
    if (!out) {
        return false;
    }
    // Stamped here so that unloading can make a proxy that finds the same factory again by name.
    out->SetTypeName(typeName);
    return true;
}

void TObjectList::CalcScene(float dt)
{
    for (const RefCounterPtr<TObjectBase> & entry : m_Objects) {
        // Entries of other TObjectBase kinds are skipped.
        TObject * object = dynamic_cast<TObject *>(entry.Get());
        // The check runs every frame, so a change to the enabled flag or to performance takes
        // effect on the next one.
        if (object && IsObjectProcessed(*object, m_Screen.GetContext())) {
            object->CalcScene(dt);
        }
    }
}

void TObjectList::Render()
{
    for (const RefCounterPtr<TObjectBase> & entry : m_Objects) {
        TObject * object = dynamic_cast<TObject *>(entry.Get());
        if (object && IsObjectProcessed(*object, m_Screen.GetContext())) {
            object->Render();
        }
    }
}

bool TObjectList::GetObject(const TObjectPredicate & predicate, RefCounterPtr<TObjectBase> & out) const
{
    // First match in drawing order; out is left untouched when none matches.
    for (const RefCounterPtr<TObjectBase> & object : m_Objects) {
        if (predicate.Test(object.Get())) {
            out = object;
            return true;
        }
    }
    return false;
}

void TObjectList::ThrowNotFound(const std::string & name, const std::type_info & type) const
{
    ExceptionStream stream;
    stream << "T-object was not found: check the object name and type. ObjectName = " << name << " ("
           << ClassName(type) << ").";
    // The location part is added only when the list was made from a node that has one.
    if (!m_Where.empty()) {
        stream << " It is missing from " << m_Path << " (" << m_Where << ").";
    }
    stream << ExceptionStreamEnd;
}

TObjectList::Objects::iterator TObjectList::Find(const TObjectBase * object)
{
    return std::find_if(m_Objects.begin(), m_Objects.end(),
                        [object](const RefCounterPtr<TObjectBase> & entry) { return entry.Get() == object; });
}

void TObjectList::Fire(void (TObjectListEventSink::*handler)(TObjectList &, const Objects &), TObjectBase & object)
{
    // Wraps the single object in a one-element vector, the shape that bulk adds also use.
    const Objects objects{RefCounterPtr<TObjectBase>(&object)};
    Signal(handler, *this, objects);
}

TObjectList::Objects::iterator TObjectList::AnnounceRelease(TObjectBase * object)
{
    // A null object or one not in this list fires nothing and yields end.
    if (!object || Find(object) == m_Objects.end()) {
        return m_Objects.end();
    }
    Fire(&TObjectListEventSink::OnObjectListRelease, *object);
    // Looked up again: a sink may have changed the list.
    return Find(object);
}

void TObjectList::ReleaseObject(TObjectBase * object)
{
    // Keeps the object alive while sinks handle its release and its entry is erased.
    const RefCounterPtr<TObjectBase> keep(object);
    const auto found = AnnounceRelease(object);
    if (found != m_Objects.end()) {
        m_Objects.erase(found);
    }
}

void TObjectList::ReplaceObject(TObjectBase * old, TObjectBase & replacement)
{
    const RefCounterPtr<TObjectBase> keep(old);
    const auto found = AnnounceRelease(old);
    if (found == m_Objects.end()) {
        return;
    }
    *found = &replacement;
    Fire(&TObjectListEventSink::OnObjectListAdd, replacement);
}

bool TObjectList::LoadObjects(const std::string & path, Objects * loaded)
{
    bool result = false;
    // By index: the events may not add or remove entries, but replacing keeps the count.
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        // Copied so the entry stays alive after ReplaceObject overwrites its slot.
        const RefCounterPtr<TObjectBase> entry = m_Objects[i];
        if (!entry->IsNamed(path)) {
            continue;
        }
        const TObjectProxy * proxy = dynamic_cast<const TObjectProxy *>(entry.Get());
        RefCounterPtr<TObjectBase> object = entry;
        // An entry that is already real counts as loaded and is reported unchanged.
        if (proxy) {
            const TObjectFactory * factory = TObjectRegistry::Instance().GetFactory(proxy->GetTypeName());
            object = nullptr;
            // Passing false forces a real object even when LoadOnDemand is set. A missing factory
            // or a failed creation leaves the proxy where it is.
            if (!factory || !CreateObject(*factory, proxy->GetObjectNode(), false, ProgressInfo::NoProgress(), object)) {
                continue;
            }
            ReplaceObject(entry.Get(), *object);
        }
        result = true;
        if (loaded) {
            loaded->push_back(object);
        }
    }
    return result;
}

void TObjectList::UnloadObjects(const std::string & path)
{
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        const RefCounterPtr<TObjectBase> entry = m_Objects[i];
        // Existing proxies are left alone. Each real match becomes a new proxy with the same node
        // and type name, so LoadObjects can recreate it.
        if (!entry->IsNamed(path) || dynamic_cast<const TObjectProxy *>(entry.Get())) {
            continue;
        }
        const RefCounterPtr<TObjectBase> proxy(
            new TObjectProxy(entry->GetScreen(), entry->GetObjectNode(), entry->GetTypeName()));
        ReplaceObject(entry.Get(), *proxy);
    }
}

void TObjectList::InsertObjects(const Objects & objects, TObjectBase * before)
{
    // A null or absent before yields end from Find, so the objects are appended.
    m_Objects.insert(Find(before), objects.begin(), objects.end());
    Signal(&TObjectListEventSink::OnObjectListAdd, *this, objects);
}

void TObjectList::MoveToFrontInZOrder(TObjectBase * object)
{
    MoveInZOrder(object, true);
}

void TObjectList::SendToBackInZOrder(TObjectBase * object)
{
    MoveInZOrder(object, false);
}

void TObjectList::MoveInZOrder(TObjectBase * object, bool toFront)
{
    const auto found = Find(object);
    if (!object || found == m_Objects.end()) {
        return;
    }
    // Rotating keeps the list's reference throughout.
    if (toFront) {
        // The object moves to the end, which is drawn last: [A,B,C] with B to front gives [A,C,B].
        std::rotate(found, found + 1, m_Objects.end());
    } else {
        // The object moves to the start, which is drawn first: [A,B,C] with B to back gives
        // [B,A,C].
        std::rotate(m_Objects.begin(), found, found + 1);
    }
}

void TObjectList::EnsureZOrder(TObjectBase * a, TObjectBase * b)
{
    const auto first = Find(a);
    const auto second = Find(b);
    // Nothing happens when b already comes at or after a, so a equal to b does nothing. Otherwise
    // only the two swap: [B,X,A] becomes [A,X,B], leaving b drawn over a.
    if (!a || !b || first == m_Objects.end() || second == m_Objects.end() || second >= first) {
        return;
    }
    std::iter_swap(first, second);
}

void TObjectList::SetEnabled(bool enabled) const
{
    for (const RefCounterPtr<TObjectBase> & entry : m_Objects) {
        // Only each entry's own flag changes, and no event is fired.
        if (TObject * object = dynamic_cast<TObject *>(entry.Get())) {
            object->SetEnabled(enabled);
        }
    }
}

bool IsObjectProcessed(const TObject & object, GameContext & context)
{
    // A disabled object is never processed, and an enabled non-optional one always is. An optional
    // one also needs both the context and the renderer's profiler to report no low performance.
    if (!object.IsEnabled()) {
        return false;
    }
    if (!object.IsOptional()) {
        return true;
    }
    return !context.IsLowPerformance() && !context.GetRenderer().GetProfiler().IsLowPerformance(std::string());
}

void AddObjects(const TObjectList::Objects & objects, TObjectList & list)
{
    // A null before makes InsertObjects append.
    list.InsertObjects(objects, nullptr);
}

} // namespace zyn
