/*
 * Opens a screen's description as a settings node through the resource loader's settings, with the
 * framework defaults of its kind behind it ("TPopup" for popups, "TScreen" otherwise), then
 * attaches a preprocessor. Both constructors and Clone go through Open, so a clone reads the path
 * again into a new node instead of sharing the old one.
 */
#include "engine/screens/TScreenSettings.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"

namespace zyn {

namespace {

const char * DefaultsName(e_TScreenType type)
{
    return type == e_TScreenType::Popup ? "TPopup" : "TScreen";
}

} // namespace

TScreenSettings::TScreenSettings(const XmlPath & path, e_TScreenType type, SettingsNodePreprocessor * preprocessor)
    : m_Type(type)
{
    Open(path, preprocessor);
}

TScreenSettings::TScreenSettings(const SettingsNode & node, e_TScreenType type) : m_Type(type)
{
    // The node's own preprocessor, else the nearest of its parents'.
    Open(node.GetPath(), node.GetPreprocessor());
}

TScreenSettings TScreenSettings::Clone() const
{
    return TScreenSettings(m_pNode->GetPath(), m_Type, m_pNode->GetPreprocessor());
}

void TScreenSettings::Open(const XmlPath & path, SettingsNodePreprocessor * preprocessor)
{
    // m_pNode receives the created node here, and the SetPreprocessor call below depends on it
    // being filled.
    ResourceLoader::Instance().Settings().CreateTScreenSettingsNode(path, DefaultsName(m_Type), m_pNode);
    m_pNode->SetPreprocessor(preprocessor);
}

} // namespace zyn
