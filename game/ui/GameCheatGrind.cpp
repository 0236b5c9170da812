/*
 * Tints, scales and raises to the top render layer every object that the collector's running
 * search still asks for, and keeps each object's earlier look in a map so it can be put back.
 * Collector and location events drive it: an activated item adds new objects, and a found object
 * gets its own look back. The end of the task or of the location loop gives back every look and
 * signals the cheat stopped.
 */
#include "game/ui/GameCheatGrind.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"
#include "game/locations/Location.h"
#include "game/search/HOCollector.h"

namespace TarnelCore {

GameCheatGrind::GameCheatGrind(HOCollector & collector) : m_pCollector(&collector)
{
    // Both values come from the cheats' settings, with yellow and a factor of 1.5 when they are
    // absent.
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings("project/Cheats");
    m_HighlightColor = settings->GetValue("GrindHighlightColor", zyn::Color::Yellow());
    m_Zoom = settings->GetValue("GrindZoom", 1.5f);
    m_pCollector->AddSink(*this);
    m_pCollector->GetLocation().AddSink(*this);
}

GameCheatGrind::~GameCheatGrind()
{
    GiveBack();
}

void GameCheatGrind::Highlight(bool signal)
{
    LocObjectList objects;
    // Once GiveBack has reset the collector, or once its task is finished, the list stays empty.
    if (m_pCollector && !m_pCollector->IsFinished()) {
        m_pCollector->GetActiveSearchObjects(objects);
    }
    if (objects.empty()) {
        if (signal) {
            Signal(&GameCheatEventSink::OnCheatStopped, *this);
        }
        return;
    }
    for (const zyn::RefCounterPtr<LocObject> & object : objects) {
        const LocObjectGameState & gameState = object->GetGameState();
        // Found, absent and already highlighted objects are skipped, so a repeated call never
        // saves a look that is itself the highlight.
        if (gameState.IsExisting() && !gameState.IsFound() && m_Highlighted.count(object) == 0) {
            HighlightObject(*object);
        }
    }
}

void GameCheatGrind::HighlightObject(LocObject & object)
{
    LocGraphic & image = object.GetImage();
    SavedLook look;
    look.color = image.GetColor();
    look.colorMode = image.GetColorMode();
    const zyn::PointT<float> scaling = image.GetScaling(zyn::e_ValueTerm::Combined);
    look.scalingX = scaling.x;
    look.scalingY = scaling.y;
    look.alpha = image.GetAlpha(zyn::e_ValueTerm::Combined);
    look.renderLayer = image.GetRenderLayer();
    m_Highlighted[&object] = look;

    zyn::Color color = m_HighlightColor;
    // An object already drawn additively keeps its own tint under the highlight, since both
    // colours are summed.
    if (look.colorMode == zyn::e_EnvColorMode::Add) {
        color += look.color;
    }
    image.SetColor(color, zyn::e_EnvColorMode::Add);
    image.SetScaling(m_Zoom * look.scalingX, m_Zoom * look.scalingY, zyn::e_ValueTerm::Term0);
    image.SetRenderLayer(LocRenderLocationTop);
    image.SetAlpha(1.0f, zyn::e_ValueTerm::Term0);
}

void GameCheatGrind::Restore(LocObject & object, const SavedLook & look)
{
    LocGraphic & image = object.GetImage();
    image.SetColor(look.color, look.colorMode);
    image.SetScaling(look.scalingX, look.scalingY, zyn::e_ValueTerm::Term0);
    image.SetRenderLayer(look.renderLayer);
    image.SetAlpha(look.alpha, zyn::e_ValueTerm::Term0);
}

void GameCheatGrind::Unhighlight(bool signal)
{
    // A sink of the signal may let the last reference go.
    const zyn::RefCounterPtr<GameCheatGrind> keep(this);
    GiveBack();
    if (signal) {
        Signal(&GameCheatEventSink::OnCheatStopped, *this);
    }
}

void GameCheatGrind::GiveBack()
{
    Highlighted highlighted;
    // Swapping first empties m_Highlighted before any look is restored, so IsActive reports false
    // from here on and a second call restores nothing twice.
    highlighted.swap(m_Highlighted);
    for (const auto & entry : highlighted) {
        Restore(*entry.first, entry.second);
    }
    // The sinks are removed only once, because the reset collector makes later calls skip this
    // block.
    if (m_pCollector) {
        m_pCollector->RemoveSink(*this);
        m_pCollector->GetLocation().RemoveSink(*this);
        m_pCollector.Reset();
    }
}

void GameCheatGrind::OnEndLocationLoop(Location & /*location*/)
{
    Unhighlight(true);
}

void GameCheatGrind::OnObjectFound(Location & /*location*/, LocObject & object)
{
    const auto found = m_Highlighted.find(&object);
    if (found == m_Highlighted.end()) {
        return;
    }
    Restore(object, found->second);
    m_Highlighted.erase(found);
}

void GameCheatGrind::OnSearchItemActivated(HOCollector & /*collector*/, int /*item*/)
{
    Highlight(false);
}

void GameCheatGrind::OnTaskFinished(HOCollector & /*collector*/)
{
    Unhighlight(true);
}

} // namespace TarnelCore
