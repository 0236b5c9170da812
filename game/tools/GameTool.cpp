/*
 * Gives each named game tool shared helpers: marking its panel button, starting and stopping
 * sounds, showing effects from settings nodes, marking objects as found and naming its settings
 * path. Each helper goes through the tool user interface taken from the manager at construction.
 */
#include "game/tools/GameTool.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TFlyingText.h"
#include "game/locations/LocObject.h"
#include "game/tools/GameToolManager.h"
#include "game/tools/GameToolPanel.h"

namespace TarnelCore {
namespace {

bool EndsWith(const std::string & text, const std::string & tail)
{
    // The size check comes first, so the subtraction cannot wrap below zero; "HitText" ends with
    // "Text", "Tex" does not.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Null while the game has no sound.
zyn::CadiSoundEngine * SoundEngine(GameToolUI & ui)
{
    const zyn::GameContext & context = ui.GetToolScreen().GetContext();
    // Without sound there is no engine, and the sound helpers then do nothing.
    return context.HasSound() ? &context.GetSound().CadiEngine() : nullptr;
}

} // namespace

GameTool::GameTool(GameToolManager & manager, const std::string & name) : m_Name(name), m_pUI(manager.GetUserInterface())
{
}

void GameTool::MarkButton(bool active) const
{
    m_pUI->GetToolPanel().SetToolActive(m_Name, active);
}

void GameTool::StartSound(const std::string & event) const
{
    if (zyn::CadiSoundEngine * engine = SoundEngine(*m_pUI)) {
        engine->StartSound(event, false);
    }
}

void GameTool::StopSound(const std::string & event) const
{
    if (zyn::CadiSoundEngine * engine = SoundEngine(*m_pUI)) {
        engine->StopSound(event, false);
    }
}

void GameTool::ShowEffect(const std::string & node) const
{
    const zyn::RefCounterPtr<zyn::SettingsNode> settings = zyn::EasySettings(node);
    // A node without data shows no effect.
    if (!settings->IsWithData()) {
        return;
    }
    zyn::Screen & screen = m_pUI->GetToolScreen();
    zyn::RefCounterPtr<zyn::TObject> effect;
    // A node such as "Effects/HitText" makes flying text; any other name makes a particle emitter.
    if (EndsWith(node, "Text")) {
        effect = new zyn::TFlyingText(screen, *settings);
    } else {
        effect = new zyn::TParticleEmitter(screen, *settings);
    }
    // Handed to the tool user interface as a transient object.
    m_pUI->AddTransientObject(*effect);
}

void GameTool::FindObject(LocObject & object) const
{
    // The reason string carries the tool's name, so a tool "Magnet" gives
    // "SearchObjectVanishByTool_Magnet".
    object.GetGameState().SetFound(true, false, "SearchObjectVanishByTool_" + m_Name);
}

std::string GameTool::GetSettingsPath() const
{
    // A tool "Magnet" gives "project/Tools/Magnet".
    return "project/Tools/" + m_Name;
}

} // namespace TarnelCore
