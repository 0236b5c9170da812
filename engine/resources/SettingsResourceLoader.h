#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlPath.h"

#include <map>
#include <string>

namespace zyn {

class XmlResourceLoader;

// Settings files of the data set, one per root: the path "root/rest" is the element "rest"
// under the root element of "xml/root.xml". Each file is read once and kept.
class SettingsResourceLoader {
public:
    explicit SettingsResourceLoader(XmlResourceLoader & xml);

    // Throws for a missing file or element.
    void GetSettingsNode(const XmlPath & path, RefCounterPtr<SettingsNode> & out);
    // False, with out unchanged, for a missing element and for any Exception of loading.
    bool GetSettingsNodeEx(const XmlPath & path, RefCounterPtr<SettingsNode> & out);
    // A screen's node, answered for missing keys by the framework file's element `name`.
    void CreateTScreenSettingsNode(const XmlPath & path, const std::string & name, RefCounterPtr<SettingsNode> & out);
    // Adds to a T-object's node the defaults named like its list element: inside that list,
    // then in the framework file.
    void MakeTObjectSettingsNode(SettingsNode & node);

private:
    bool FindSettingsNode(const XmlPath & path, RefCounterPtr<XmlNode> & root, RefCounterPtr<XmlNode> & out);
    RefCounterPtr<XmlNode> GetRootNode(const std::string & root);
    RefCounterPtr<XmlNode> GetFrameworkRoot();

    XmlResourceLoader & m_Xml;
    std::map<std::string, RefCounterPtr<XmlNode>> m_Roots;
    RefCounterPtr<XmlNode> m_FrameworkRoot;
};

// The node at the path, or an empty node (whose reads give their defaults); never throws.
RefCounterPtr<SettingsNode> EasySettings(const XmlPath & path);
// The roots of the engine's and of the game's settings.
RefCounterPtr<SettingsNode> FrameworkSettings();
RefCounterPtr<SettingsNode> ProjectSettings();

} // namespace zyn
