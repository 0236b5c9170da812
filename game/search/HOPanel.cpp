/*
 * Builds a search panel from its settings node and keeps it in step with one collector.
 * SetCollector swaps the listener and lets the subclass rebuild its entries, and Update drives
 * their fades while the panel is enabled. Completion is reported once per collector, and a repeat
 * requested through RepeatCompletion goes out at the next update without the sound. The panel also
 * makes the effects of activated objects through the binding maker.
 */
#include "game/search/HOPanel.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TPanel.h"
#include "engine/tobjects/TSound.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/locations/LocObject.h"
#include "game/locations/Location.h"
#include "game/search/SearchPoolHOCollector.h"
#include "game/services/FormatFraction.h"
#include "game/services/UIBindingFactory.h"
#include "game/services/UIBinding.h"

#include <algorithm>

namespace TarnelCore {

HOPanel::HOPanel(zyn::Screen & screen, const std::string & node, zyn::ProgressInfo progress)
{
    zyn::RefCounterPtr<zyn::SettingsNode> settings;
    zyn::ResourceLoader::Instance().Settings().GetSettingsNode(zyn::XmlPath(node), settings);
    m_pPanel = new zyn::TPanel(screen, *settings, progress);
    m_pSoundStart = FindSound("SoundHOStart");
    m_pSoundDone = FindSound("SoundHODone");
    // The panel starts disabled, and Update does nothing until it is enabled.
    m_pPanel->SetEnabled(false);
    // Registered as a language listener here and removed in the destructor.
    zyn::Locale::Instance().GetEventSource(false).AddSink(*this);
}

HOPanel::~HOPanel()
{
    zyn::Locale::Instance().GetEventSource(false).RemoveSink(*this);
    if (m_pCollector) {
        m_pCollector->RemoveSink(*this);
    }
}

void HOPanel::SetCollector(HOCollector * collector)
{
    if (m_pCollector) {
        m_pCollector->RemoveSink(*this);
    }
    m_pCollector = collector;
    m_pListCollector = dynamic_cast<SearchPoolHOCollector *>(collector);
    if (m_pCollector) {
        // The start sound plays only when the location's search has not already begun.
        if (!m_pCollector->GetLocation().GetGameState().IsSearchInProgress()) {
            PlaySound(m_pSoundStart.Get(), false);
        }
        m_pCollector->AddSink(*this);
        // With a null collector m_Completed keeps its value; only a new collector allows another
        // report.
        m_Completed = false;
    }
    m_CompletionRepeated = false;
    // Subclasses rebuild their entries before a finished collector is reported completed.
    OnCollectorChanged();
    // No fade will ever run for a search done from the start, so it completes now.
    if (m_pCollector && m_pCollector->IsFinished()) {
        ReportCompleted();
    }
}

bool HOPanel::IsSearching() const
{
    return m_pCollector && !m_pCollector->IsFinished();
}

void HOPanel::Update(float dt)
{
    if (!m_pPanel->IsEnabled()) {
        return;
    }
    UpdateItems(dt);
    if (m_CompletionRepeated) {
        m_CompletionRepeated = false;
        // A repeat carries only the event, not the done sound.
        Signal(&HOPanelEventSink::OnHOPanelCompleted, *this);
    }
}

void HOPanel::GetCounterText(std::string & text) const
{
    // With 8 objects of which 3 remain, the counter shows FormatFraction(5, 8).
    text = m_Total > 0 ? FormatFraction(m_Total - m_Remaining, m_Total) : std::string();
}

void HOPanel::MakeEffect(zyn::RefCounterPtr<zyn::RefCounter> & effect, PositionBinding * binding)
{
    // Without a binding maker, the effect is null.
    effect = m_pBindingMaker ? m_pBindingMaker->CreateUIBinding(binding) : nullptr;
}

void HOPanel::CountListObjects()
{
    // Both counts come from the same objects, so the counter runs from 0 to the total
    // whatever of the list is hidden or gone.
    LocObjectList objects;
    if (m_pListCollector) {
        m_pListCollector->GetListObjects(objects);
    }
    m_Total = static_cast<int>(objects.size());
    m_Remaining = m_Total;
}

void HOPanel::ReportCompleted()
{
    if (m_Completed) {
        return;
    }
    m_Completed = true;
    PlaySound(m_pSoundDone.Get(), false);
    Signal(&HOPanelEventSink::OnHOPanelCompleted, *this);
}

zyn::RefCounterPtr<zyn::TSound> HOPanel::FindSound(const std::string & name) const
{
    zyn::RefCounterPtr<zyn::TSound> sound;
    m_pPanel->GetObjects().FindTypedObject(name, sound);
    return sound;
}

void HOPanel::PlaySound(zyn::TSound * sound, bool onlyWhenActive)
{
    if (sound) {
        sound->Play(onlyWhenActive);
    }
}

zyn::CapableGraphic & HOPanel::GraphicOf(const zyn::TText & text)
{
    return text.GetText();
}

zyn::CapableGraphic & HOPanel::GraphicOf(const zyn::TImage & image)
{
    return *image.GetSprite();
}

float HOPanel::GetAlpha(const zyn::CapableGraphic & graphic)
{
    return graphic.GetAlpha(zyn::e_ValueTerm::Combined);
}

void HOPanel::SetAlpha(zyn::CapableGraphic & graphic, float alpha)
{
    graphic.SetAlpha(alpha, zyn::e_ValueTerm::Term0);
}

bool HOPanel::FadeToward(zyn::CapableGraphic & graphic, float step, float limit)
{
    const float alpha = GetAlpha(graphic);
    // Moves down when above limit and otherwise up, never past it: alpha 0.3, step 0.5 and limit 1
    // give 0.8, then 1.0 and true; an alpha already at limit returns true at once.
    const float next = alpha > limit ? std::max(alpha - step, limit) : std::min(alpha + step, limit);
    SetAlpha(graphic, next);
    return next == limit;
}

} // namespace TarnelCore
