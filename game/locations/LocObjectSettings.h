#pragma once

#include "game/locations/LocAttribute.h"

#include <string>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocObject;

// The settings of one object in its location's settings document ("Object" and the
// ExtractId), which the design tools write. The kinds derive their settings from it. Only
// what differs from the defaults is written, so a fresh object writes nothing.
class LocObjectSettings {
public:
    // layerType: the type of the object's design layer, which chooses the click-site default.
    LocObjectSettings(LocObject & owner, int layerType);
    virtual ~LocObjectSettings() = default;
    LocObjectSettings(const LocObjectSettings &) = delete;
    LocObjectSettings & operator=(const LocObjectSettings &) = delete;

    virtual bool IsClickSite() const { return m_ClickSite; }
    virtual void Write(zyn::XmlNode & node) const;
    // Missing keys take their defaults; a missing "Attributes" empties the list and a
    // missing "Motion" takes the motion away.
    virtual void Read(const zyn::XmlNode & node);

    const std::string & GetScriptName() const { return m_ScriptName; }
    void SetScriptName(const std::string & name) { m_ScriptName = name; }
    bool IsInitiallyExisting() const { return m_InitiallyExisting; }
    void SetInitiallyExisting(bool existing) { m_InitiallyExisting = existing; }
    void SetClickSite(bool clickSite) { m_ClickSite = clickSite; }
    bool IsOptional() const { return m_Optional; }
    void SetOptional(bool optional) { m_Optional = optional; }
    const std::string & GetEffectsLayer() const { return m_EffectsLayer; }
    void SetEffectsLayer(const std::string & path) { m_EffectsLayer = path; }
    const LocAttributeList & GetAttributes() const { return m_Attributes; }
    LocAttributeList & GetAttributes() { return m_Attributes; }

protected:
    LocObject & GetOwner() const { return m_Owner; }

private:
    LocObject & m_Owner;
    bool m_DefaultClickSite;
    std::string m_ScriptName;
    bool m_InitiallyExisting = true;
    bool m_ClickSite;
    bool m_Optional = false;
    std::string m_EffectsLayer;
    LocAttributeList m_Attributes;
};

} // namespace TarnelCore
