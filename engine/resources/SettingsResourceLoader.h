#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlPath.h"

#include <map>
#include <string>

namespace zyn {

class XmlResourceLoader;
class XmlSchema;

// Settings files of the data set, one per root: the path "root/rest" is the element "rest"
// under the root element of "xml/root.xml". Each file is read once and kept.
class SettingsResourceLoader {
public:
    explicit SettingsResourceLoader(XmlResourceLoader & xml);

    // The schema (which must outlive the loader) through which the root's file is read from now
    // on: its mistakes are logged and every lookup in it is checked (see CheckedXmlLoader).
    void SetSchema(const std::string & root, const XmlSchema & schema);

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
    std::map<std::string, const XmlSchema *> m_Schemas;
    RefCounterPtr<XmlNode> m_FrameworkRoot;
};

// The node at the path, or an empty node (whose reads give their defaults); never throws.
RefCounterPtr<SettingsNode> EasySettings(const XmlPath & path);
// The roots of the engine's and of the game's settings.
RefCounterPtr<SettingsNode> FrameworkSettings();
RefCounterPtr<SettingsNode> ProjectSettings();

} // namespace zyn
