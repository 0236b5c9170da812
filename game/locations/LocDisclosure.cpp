/*
 * Listens to the location for clicks and turns clicks on the opener, on the closer or beside a
 * close-up into a change of the open flag. It then shows or hides the objects by alpha, either at
 * once or through fade effects that it holds until each one signals its end. While any fade is
 * held, the disclosure counts as fading and ignores clicks. Object references are resolved through
 * the script lookup each time, so a reference matches whatever object it names at that moment.
 */
#include "game/locations/LocDisclosure.h"

#include "game/locations/FindLocObjectForScript.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectFadeEffect.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"

#include <algorithm>

namespace TarnelCore {

void LocDisclosure::LocationSink::OnLocationClicked(Location & /*location*/, bool nothingHit)
{
    if (nothingHit && !m_Owner.IsFading() && m_Owner.m_Kind == Closeup) {
        m_Owner.SetOpen(false);
    }
}

void LocDisclosure::LocationSink::OnObjectClicked(Location & /*location*/, ObjectClickInfo * info)
{
    // A click with no info, or one that another sink has already handled, is left alone.
    if (info && !info->handled && !m_Owner.IsFading()) {
        m_Owner.OnClicked(*info);
    }
}

LocDisclosure::LocDisclosure(Location & location, const std::string & name, int kind)
    : m_Location(location), m_Kind(kind), m_Name(name), m_LocationSink(*this)
{
    // The sink is a member, so it must leave the location in the destructor before the member goes
    // away.
    m_Location.AddSink(m_LocationSink);
}

LocDisclosure::~LocDisclosure()
{
    m_Location.RemoveSink(m_LocationSink);
    // After this, no held fade still reports to this disclosure.
    DropFades();
    m_Parameters.clear();
}

void LocDisclosure::DropFades()
{
    for (const auto & fade : m_Fades) {
        fade->GetEffectEvents().RemoveSink(*this);
    }
    m_Fades.clear();
}

void LocDisclosure::ShowObject(const std::string & reference, bool show, bool immediate)
{
    zyn::RefCounterPtr<LocObject> object;
    if (!FindLocObjectForScript(object, m_Location, reference)) {
        return;
    }
    if (immediate || m_Kind == Closeup) {
        object->GetImage().SetAlpha(show ? 1.0f : 0.0f, zyn::e_ValueTerm::Term0);
        return;
    }
    // The fade stays referenced in m_Fades until OnEffectOver removes it, which keeps IsFading
    // true meanwhile.
    const zyn::RefCounterPtr<LocObjectFadeEffect> fade = new LocObjectFadeEffect(*object, show);
    fade->GetEffectEvents().AddSink(*this);
    m_Fades.push_back(fade);
}

void LocDisclosure::ApplyState(bool immediate)
{
    // Fades of an earlier change are let go and no longer heard, so only this change's fades count
    // for IsFading.
    DropFades();
    for (const std::string & reference : m_Objects) {
        ShowObject(reference, m_Open, immediate);
    }
    ShowObject(m_Opener, !m_Open, immediate);
}

void LocDisclosure::SetOpen(bool open)
{
    // An unchanged flag neither reapplies the state nor signals the sinks.
    if (open == m_Open) {
        return;
    }
    // A sink may let the last reference go.
    const zyn::RefCounterPtr<LocDisclosure> keep(this);
    m_Open = open;
    ApplyState(false);
    m_Location.Signal(open ? &LocationEventSink::OnDisclosureOpened : &LocationEventSink::OnDisclosureClosed,
                      m_Location, *this);
}

std::vector<std::string> LocDisclosure::SplitKeepingBlanks(const std::string & text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For "a,,b" split at ',' the parts are "a", "" and "b"; "a," gives "a" and ""; an empty
        // text gives one empty part.
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

void LocDisclosure::SetParameters(const std::string & text)
{
    for (const std::string & piece : SplitKeepingBlanks(text, ',')) {
        const std::vector<std::string> parts = SplitKeepingBlanks(piece, '=');
        // For "x=1,y,z=2=3" only x gets a value: "y" splits into one part and "z=2=3" into three.
        if (parts.size() == 2) {
            m_Parameters[parts[0]] = parts[1];
        }
    }
}

std::string LocDisclosure::GetParameter(const std::string & name) const
{
    const auto found = m_Parameters.find(name);
    return found == m_Parameters.end() ? std::string() : found->second;
}

LocLayer * LocDisclosure::GetShadeLayer() const
{
    zyn::RefCounterPtr<LocObject> first;
    // Only the first reference decides: when it names nothing, the result is null even if later
    // references name objects.
    if (m_Kind != Closeup || m_Objects.empty() || !FindLocObjectForScript(first, m_Location, m_Objects.front())) {
        return nullptr;
    }
    return &first->GetDesign().GetLayer();
}

void LocDisclosure::CenterOnMaster()
{
    zyn::RefCounterPtr<LocObject> master;
    LocationInfoScreen * screen = m_Location.GetScreen();
    if (!screen || !FindLocObjectForScript(master, m_Location, GetParameter("center_master"))) {
        return;
    }
    zyn::RectT<float> rect;
    screen->GetScreenRect(rect);
    // dx is the gap from the master's position to the screen centre; for example, a centre at 640
    // and a master at 500 give 140. That value is set as the X of each object's Term0 placement.
    const float dx = rect.GetCenter().x - master->GetPosition().x;
    for (const std::string & reference : m_Objects) {
        zyn::RefCounterPtr<LocObject> object;
        if (FindLocObjectForScript(object, m_Location, reference)) {
            object->GetImage().Placement().SetPositionX(dx, zyn::e_ValueTerm::Term0);
        }
    }
}

void LocDisclosure::OnEffectOver(LocEffect & effect)
{
    // Only the ended effect is let go; other fades that are still held keep IsFading true.
    effect.GetEffectEvents().RemoveSink(*this);
    m_Fades.erase(std::remove_if(m_Fades.begin(), m_Fades.end(),
                                 [&effect](const zyn::RefCounterPtr<LocObjectFadeEffect> & fade) {
                                     return static_cast<LocEffect *>(fade.Get()) == &effect;
                                 }),
                  m_Fades.end());
}

bool LocDisclosure::IsObjectReference(const std::string & name) const
{
    return std::find(m_Objects.begin(), m_Objects.end(), name) != m_Objects.end();
}

void LocDisclosure::OnClicked(ObjectClickInfo & info)
{
    bool inside = false;
    static const LocObjectList s_Nothing;
    // A null object list is walked as empty, so such a click can only close an open close-up.
    for (const auto & object : info.objects ? *info.objects : s_Nothing) {
        const std::string name = object->GetName();
        // The opener counts only while it is fully opaque. The first object in the click that is
        // the opener or the closer decides, and it marks the click handled even when the flag
        // already had that value.
        if (!m_Opener.empty() && name == m_Opener && object->GetImage().GetAlpha(zyn::e_ValueTerm::Combined) >= 1.0f) {
            if (!m_Open) {
                SetOpen(true);
            }
            info.handled = true;
            return;
        }
        if (!m_Closer.empty() && name == m_Closer) {
            if (m_Open) {
                SetOpen(false);
            }
            info.handled = true;
            return;
        }
        // Any object of the disclosure in the click keeps a close-up open.
        inside = inside || IsObjectReference(name);
    }
    if (!inside && m_Kind == Closeup && m_Open) {
        SetOpen(false);
    }
}

} // namespace TarnelCore
