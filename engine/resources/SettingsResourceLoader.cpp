/*
 * Loads the settings XML files named by the first element of a path, keeps each parsed root, and
 * wraps the element below it in a SettingsNode. GetRootNode is the only loader: a root is read
 * through a registered schema or else as plain XML, then cached in m_Roots. The framework root has
 * a second cache, m_FrameworkRoot, so SetSchema clears both caches when the schema changes. Screen
 * and T-object nodes get extra data nodes from the framework file and from the object's list,
 * added after the node's own element. The free functions EasySettings, FrameworkSettings and
 * ProjectSettings go through the shared ResourceLoader instance and give an empty node instead of
 * throwing.
 */
#include "engine/resources/SettingsResourceLoader.h"

#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/XmlResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "engine/shell/Desktop.h"

namespace zyn {
namespace {

// Root names that are also file names: "framework" is read from "xml/framework.xml".
const char c_FrameworkRoot[] = "framework";
const char c_ProjectRoot[] = "project";

// The engine's windows name their class after the game; the window layer stands below the
// settings and so is handed the reader of the framework setting "GameTitle".
const bool s_GameTitleReaderInstalled = [] {
    // The reader is installed during static initialization of this file, but it reads the settings
    // only when it is called.
    Desktop::SetGameTitleReader([] { return FrameworkSettings()->GetString("GameTitle", std::string()); });
    return true;
}();

} // namespace

SettingsResourceLoader::SettingsResourceLoader(XmlResourceLoader & xml) : m_Xml(xml)
{
}

void SettingsResourceLoader::SetSchema(const std::string & root, const XmlSchema & schema)
{
    // Only the pointer is kept, so the schema must stay alive for as long as the loader can still
    // read this root.
    m_Schemas[root] = &schema;
    // A root read before is read again through the schema at its next use.
    m_Roots.erase(root);
    if (root == c_FrameworkRoot) {
        // Without this reset, GetFrameworkRoot would keep returning the tree parsed without the
        // new schema.
        m_FrameworkRoot = nullptr;
    }
}

void SettingsResourceLoader::GetSettingsNode(const XmlPath & path, RefCounterPtr<SettingsNode> & out)
{
    RefCounterPtr<XmlNode> root;
    RefCounterPtr<XmlNode> element;
    if (!FindSettingsNode(path, root, element)) {
        // The root is loaded by this point, since a failed load throws inside FindSettingsNode.
        // The exception names the missing path below the root element.
        root->ThrowInvalidChildException(path.SubPath(1));
    }
    out = new SettingsNode(SettingsNode::DataNodes{element}, nullptr);
}

bool SettingsResourceLoader::GetSettingsNodeEx(const XmlPath & path, RefCounterPtr<SettingsNode> & out)
{
    try {
        RefCounterPtr<XmlNode> root;
        RefCounterPtr<XmlNode> element;
        if (!FindSettingsNode(path, root, element)) {
            return false;
        }
        // The node wraps the element alone, with no fallback.
        out = new SettingsNode(SettingsNode::DataNodes{element}, nullptr);
        return true;
    } catch (const Exception &) {
        // Failures while loading or parsing the file become a plain false, like a missing element.
        return false;
    }
}

bool SettingsResourceLoader::FindSettingsNode(const XmlPath & path, RefCounterPtr<XmlNode> & root,
                                              RefCounterPtr<XmlNode> & out)
{
    // Throws when the file cannot be loaded. SubPath(1) then removes the root name, so
    // "project/Menu" looks for "Menu" under the root element.
    root = GetRootNode(path.RootElement());
    return root->GetChild(path.SubPath(1), out);
}

void SettingsResourceLoader::CreateTScreenSettingsNode(const XmlPath & path, const std::string & name,
                                                       RefCounterPtr<SettingsNode> & out)
{
    GetSettingsNode(path, out);
    RefCounterPtr<XmlNode> defaults;
    if (GetFrameworkRoot()->GetChild(name, defaults)) {
        // The framework defaults are added only when the framework file has an element with this
        // name; otherwise the node keeps only its own element.
        out->AddDataNodes(SettingsNode::DataNodes{defaults}, true);
    }
}

void SettingsResourceLoader::MakeTObjectSettingsNode(SettingsNode & node)
{
    RefCounterPtr<XmlNode> main;
    if (!node.GetMainDataNode(main)) {
        return;
    }
    // The name of the element that holds the object: the first of the last two elements of
    // its path.
    const std::string listName = XmlPath(main->GetPath()).BackSubPath(2).RootElement();
    RefCounterPtr<XmlNode> list;
    RefCounterPtr<XmlNode> defaults;
    if (main->GetParent(list) && list->GetChild(listName, defaults)) {
        // This element is looked up among the children of the object's parent, so a list can hold
        // its own defaults. They are added before the framework's defaults.
        node.AddDataNodes(SettingsNode::DataNodes{defaults}, true);
    }
    if (GetFrameworkRoot()->GetChild(listName, defaults)) {
        node.AddDataNodes(SettingsNode::DataNodes{defaults}, true);
    }
}

RefCounterPtr<XmlNode> SettingsResourceLoader::GetRootNode(const std::string & root)
{
    const auto cached = m_Roots.find(root);
    if (cached != m_Roots.end()) {
        return cached->second;
    }
    RefCounterPtr<XmlNode> node;
    const ResourceLocator locator("xml/" + root + ".xml");
    const auto schema = m_Schemas.find(root);
    if (schema != m_Schemas.end()) {
        // With a schema, CheckedXmlLoader reads the file, so mistakes are reported against that
        // schema.
        CheckedXmlLoader::Load(locator, node, true, *schema->second);
    } else {
        m_Xml.LoadXmlFile(locator, node, true);
    }
    // The root is cached by name, and later calls return the same tree until SetSchema removes it.
    m_Roots[root] = node;
    return node;
}

RefCounterPtr<XmlNode> SettingsResourceLoader::GetFrameworkRoot()
{
    if (!m_FrameworkRoot) {
        m_FrameworkRoot = GetRootNode(c_FrameworkRoot);
    }
    return m_FrameworkRoot;
}

RefCounterPtr<SettingsNode> EasySettings(const XmlPath & path)
{
    RefCounterPtr<SettingsNode> node;
    if (!ResourceLoader::Instance().Settings().GetSettingsNodeEx(path, node)) {
        // On a missing element or a load error, the caller gets an empty node whose reads return
        // the defaults they are given.
        node = new SettingsNode();
    }
    return node;
}

RefCounterPtr<SettingsNode> FrameworkSettings()
{
    return EasySettings(c_FrameworkRoot);
}

RefCounterPtr<SettingsNode> ProjectSettings()
{
    return EasySettings(c_ProjectRoot);
}

} // namespace zyn
