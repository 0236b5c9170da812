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
    m_Panel = new zyn::TPanel(screen, *settings, progress);
    m_SoundStart = FindSound("SoundHOStart");
    m_SoundDone = FindSound("SoundHODone");
    m_Panel->SetEnabled(false);
    zyn::Locale::Instance().GetEventSource(false).AddSink(*this);
}

HOPanel::~HOPanel()
{
    zyn::Locale::Instance().GetEventSource(false).RemoveSink(*this);
    if (m_Collector) {
        m_Collector->RemoveSink(*this);
    }
}

void HOPanel::SetCollector(HOCollector * collector)
{
    if (m_Collector) {
        m_Collector->RemoveSink(*this);
    }
    m_Collector = collector;
    m_ListCollector = dynamic_cast<SearchPoolHOCollector *>(collector);
    if (m_Collector) {
        if (!m_Collector->GetLocation().GetGameState().IsSearchInProgress()) {
            PlaySound(m_SoundStart.Get(), false);
        }
        m_Collector->AddSink(*this);
        m_Completed = false;
    }
    OnCollectorChanged();
    // No fade will ever run for a search done from the start, so it completes now.
    if (m_Collector && m_Collector->IsFinished()) {
        ReportCompleted();
    }
}

void HOPanel::Update(float dt)
{
    if (!m_Panel->IsEnabled()) {
        return;
    }
    UpdateItems(dt);
}

void HOPanel::GetCounterText(std::string & text) const
{
    text = m_Total > 0 ? FormatFraction(m_Total - m_Remaining, m_Total) : std::string();
}

void HOPanel::MakeEffect(zyn::RefCounterPtr<zyn::RefCounter> & effect, PositionBinding * binding)
{
    effect = m_BindingMaker ? m_BindingMaker->CreateUIBinding(binding) : nullptr;
}

void HOPanel::CountListObjects()
{
    // Both counts come from the same objects, so the counter runs from 0 to the total
    // whatever of the list is hidden or gone.
    LocObjectList objects;
    if (m_ListCollector) {
        m_ListCollector->GetListObjects(objects);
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
    PlaySound(m_SoundDone.Get(), false);
    Signal(&HOPanelEventSink::OnHOPanelCompleted, *this);
}

zyn::RefCounterPtr<zyn::TSound> HOPanel::FindSound(const std::string & name) const
{
    zyn::RefCounterPtr<zyn::TSound> sound;
    m_Panel->GetObjects().FindTypedObject(name, sound);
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
    const float next = alpha > limit ? std::max(alpha - step, limit) : std::min(alpha + step, limit);
    SetAlpha(graphic, next);
    return next == limit;
}

} // namespace TarnelCore
