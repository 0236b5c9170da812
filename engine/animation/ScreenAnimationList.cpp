/*
 * Holds a screen's animations in order, loaded in the constructor from the section of the
 * animations resource whose "ScreenName" is the screen's object path, and writes the whole list
 * back in Save. Each animation is bound to the first TObject of its "Object" name found deeply
 * among the screen's objects, or to a placeholder object of that name. Names stay unique: Add and
 * Rename throw on a taken name, and an animation that fails to load is removed again and logged as
 * an error.
 */
#include "engine/animation/ScreenAnimationList.h"

#include "engine/animation/TObjectDummy.h"
#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/XmlResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlValue.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

#include <algorithm>

namespace zyn {

namespace {

// Matches only TObject objects of the name. It holds a reference to the name, so the string must
// outlive the predicate; Add uses it as a temporary.
class ObjectNamed : public TObjectPredicate {
public:
    explicit ObjectNamed(const std::string & name) : m_Name(name) {}
    bool Test(TObjectBase * object) const override
    {
        // The type test comes first, so the dynamic_cast in Add never gives null for a match.
        return dynamic_cast<TObject *>(object) && object->GetObjectName() == m_Name;
    }

private:
    const std::string & m_Name;
};

const char c_AnimationElement[] = "Animation";

} // namespace

// Read without an extension; Save writes the same data to "<raw data
// directory>/xml/animations.xml".
const char * const ScreenAnimationList::c_Resource = "xml/animations";

ScreenAnimationList::ScreenAnimationList(TScreen & screen) : m_Screen(screen)
{
    Load();
}

ScreenAnimationList::~ScreenAnimationList() = default;

bool ScreenAnimationList::FindSection(const XmlNode & root, const std::string & name, RefCounterPtr<XmlNode> & out)
{
    for (RefCounterPtr<XmlNode> child = root.GetFirstChild(); child; child = child->GetNextSibling()) {
        bool missing = false;
        // A section with no "ScreenName" never matches, not even an empty name.
        if (child->GetString("ScreenName", "", &missing) == name && !missing) {
            out = child;
            return true;
        }
    }
    return false;
}

void ScreenAnimationList::Load()
{
    // Cleared first, so a missing file or section leaves the list empty; m_SpeedMultiplier then
    // keeps its earlier value.
    m_Animations.clear();
    RefCounterPtr<XmlNode> root;
    RefCounterPtr<XmlNode> section;
    if (!CheckedXmlLoader::LoadEx(c_Resource, root, true, EngineDataSchemas::ScreenAnimations()) ||
        !FindSection(*root, GetScreenName(), section)) {
        return;
    }
    m_SpeedMultiplier = section->GetValue("SpeedMultiplier", 1.0f);
    for (RefCounterPtr<XmlNode> child = section->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() == c_AnimationElement) {
            LoadAnimation(*child);
        }
    }
}

void ScreenAnimationList::LoadAnimation(const XmlNode & element)
{
    // One badly described animation is left out whole; the screen keeps the others.
    RefCounterPtr<ScreenAnimation> animation;
    try {
        // Add throws on an empty name or object or a taken name before animation is set, so only a
        // failing Load leaves one to delete. A second "Walk" throws in Add and the first "Walk" is
        // kept; since Add succeeded, the name is unique and Delete removes only this one.
        Add(element.GetString("Name", ""), element.GetString("Object", ""), animation);
        animation->Load(element);
    } catch (const Exception & error) {
        if (animation) {
            Delete(animation->GetName());
        }
        WriteFrameworkRecord(e_LogRecord::Error, LeftOut(element, GetScreenName(), error.what()));
    }
}

std::string ScreenAnimationList::GetScreenName() const
{
    // A screen's section is keyed by the path of the screen's object node.
    return m_Screen.GetObjectNode().GetPath().String();
}

void ScreenAnimationList::Add(const std::string & name, const std::string & objectName,
                              RefCounterPtr<ScreenAnimation> & out)
{
    if (name.empty() || objectName.empty()) {
        Exception::ThrowInvalidArgumentException("ScreenAnimationList::Add");
    }
    if (Get(name)) {
        ThrowNameTaken(name);
    }
    RefCounterPtr<TObjectBase> found;
    RefCounterPtr<TObject> object;
    // A missing object gets a placeholder of that name, so the animation still loads and saves
    // with its "Object" unchanged.
    if (GetObjectDeep(m_Screen.GetObjects(), ObjectNamed(objectName), found)) {
        object = dynamic_cast<TObject *>(found.Get());
    } else {
        object = new TObjectDummy(m_Screen, objectName);
    }
    out = new ScreenAnimation(*this, name, *object);
    // Appended at the end, so the list follows the file's order.
    m_Animations.push_back(out);
}

void ScreenAnimationList::Delete(const std::string & name)
{
    // A name not in the list is ignored.
    const auto found = Find(name);
    if (found != m_Animations.end()) {
        m_Animations.erase(found);
    }
}

ScreenAnimation & ScreenAnimationList::Rename(const std::string & oldName, const std::string & newName)
{
    ScreenAnimation * animation = Get(oldName);
    if (!animation) {
        Exception::ThrowInvalidArgumentException("ScreenAnimationList::Rename");
    }
    // Renaming to the same name is allowed; the position in the list is unchanged.
    if (newName != oldName && Get(newName)) {
        ThrowNameTaken(newName);
    }
    animation->SetName(newName);
    return *animation;
}

ScreenAnimation * ScreenAnimationList::Get(const std::string & name) const
{
    const auto found = Find(name);
    return found == m_Animations.end() ? nullptr : found->Get();
}

void ScreenAnimationList::Enum(std::vector<std::string> & names) const
{
    names.clear();
    for (const RefCounterPtr<ScreenAnimation> & animation : m_Animations) {
        names.push_back(animation->GetName());
    }
}

void ScreenAnimationList::ChangeOrder(const std::string & name, int delta)
{
    const auto found = Find(name);
    if (found == m_Animations.end()) {
        return;
    }
    const long from = found - m_Animations.begin();
    // The target index is kept inside the list. With three animations, moving index 2 by -5 gives
    // 0 (to the front); moving the last one by +1 leaves it in place.
    const long to = std::clamp(from + delta, 0L, static_cast<long>(m_Animations.size()) - 1);
    if (to == from) {
        return;
    }
    // Held before erase so the animation stays alive while it is moved.
    RefCounterPtr<ScreenAnimation> moved = *found;
    m_Animations.erase(m_Animations.begin() + from);
    m_Animations.insert(m_Animations.begin() + to, moved);
}

void ScreenAnimationList::Save() const
{
    RefCounterPtr<XmlNode> root;
    // Other screens' sections are kept: the current file is read, and only when it cannot be read
    // does a new "animations" root start.
    if (!ResourceLoader::Instance().Xml().LoadXmlFileEx(c_Resource, root, true)) {
        XmlFactory::CreateNewRoot("animations", root);
    }
    const std::string screenName = GetScreenName();
    RefCounterPtr<XmlNode> section;
    const bool existing = FindSection(*root, screenName, section);
    // An empty list removes the screen's section instead of writing an empty one.
    if (m_Animations.empty()) {
        if (existing) {
            root->RemoveChild(*section);
        }
    } else {
        if (existing) {
            // An existing section is reused in place, so it keeps its position among the screens;
            // only its children are replaced.
            section->RemoveAllChildren();
        } else {
            root->AddChild("ScreenAnimation", section);
        }
        section->SetString("ScreenName", screenName);
        section->SetValue("SpeedMultiplier", m_SpeedMultiplier);
        for (const RefCounterPtr<ScreenAnimation> & animation : m_Animations) {
            RefCounterPtr<XmlNode> element;
            section->AddChild(c_AnimationElement, element);
            // Name and Object are written here; ScreenAnimation::Save adds the rest of the
            // element.
            element->SetString("Name", animation->GetName());
            element->SetString("Object", animation->GetObject().GetObjectName());
            animation->Save(*element);
        }
    }
    const std::string folder = ResourceLoader::Instance().Data().GetRawDataDirectory() + "/xml";
    // The folder is created before writing, in case the raw data directory has no "xml" folder
    // yet.
    FileSystem::Instance().CreateFolder(folder);
    XmlFactory::SaveToFile(folder + "/animations.xml", *root);
}

ScreenAnimationList::Animations::const_iterator ScreenAnimationList::Find(const std::string & name) const
{
    // Linear search; the first animation of the name is found.
    return std::find_if(m_Animations.begin(), m_Animations.end(),
                        [&name](const RefCounterPtr<ScreenAnimation> & animation) { return animation->GetName() == name; });
}

std::string ScreenAnimationList::LeftOut(const XmlNode & element, const std::string & screenName,
                                         const std::string & why)
{
    // Gives "<where>: an animation of the screen "<screen>" is left out: <why>", the same form the
    // extra loader uses for repeated names.
    return element.Where() + ": an animation of the screen \"" + screenName + "\" is left out: " + why;
}

std::string ScreenAnimationList::NameTaken(const std::string & name)
{
    // The same text is thrown by ThrowNameTaken and reported by the extra loader for repeats.
    return "Animation with name '" + name + "' already exists.";
}

void ScreenAnimationList::ThrowNameTaken(const std::string & name)
{
    ExceptionStream() << NameTaken(name) << ExceptionStreamEnd;
}

} // namespace zyn
