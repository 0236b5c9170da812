/*
 * Implements the root object's naming from the path of the settings node it keeps referenced, and
 * hands node defaulting to the settings loader.
 */
#include "engine/tobjects/TObjectBase.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"

namespace zyn {

TObjectBase::TObjectBase(Screen & screen, SettingsNode & node) : m_Screen(screen), m_pNode(&node) {}

TObjectBase::~TObjectBase() = default;

std::string TObjectBase::GetObjectName() const
{
    // Only the last path element counts, so two objects under different type elements can share a
    // name.
    return m_pNode->GetPath().BackSubPath(1).String();
}

bool TObjectBase::IsNamed(const std::string & name) const
{
    return m_pNode->GetPath().IsEndsWith(XmlPath(name));
}

void TObjectBase::MakeObjectNode(SettingsNode & node)
{
    ResourceLoader::Instance().Settings().MakeTObjectSettingsNode(node);
}

} // namespace zyn
