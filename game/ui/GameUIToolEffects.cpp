/*
 * Keeps short-lived interface objects on a screen, takes them off again as they finish, and builds
 * hint effects from settings. Add puts an object both in the screen's object list and in
 * m_Objects, whose counted pointers keep a reference here. ReleaseEnded is meant to be called
 * repeatedly: it asks HasEnded of each tracked object and releases the finished ones from the
 * screen list. ReleaseAll releases every tracked object whatever its state. CreateHintEffect does
 * not touch the list; it reads a settings node under the hint-effect folder and wraps a new
 * emitter in a LocHintEffect.
 */
#include "game/ui/GameUIToolEffects.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TFlyingText.h"
#include "engine/tobjects/TObjectList.h"
#include "game/locations/effects/LocHintEffect.h"
#include "game/locations/LocObject.h"

#include <algorithm>

namespace TarnelCore {
namespace {

const char c_HintEffectPath[] = "project/Effects/HintEffect/";

} // namespace

GameUIToolEffects::GameUIToolEffects(zyn::TScreen & screen) : m_Screen(screen) {}

GameUIToolEffects::~GameUIToolEffects() = default;

bool GameUIToolEffects::HasEnded(const zyn::TObject & object)
{
    // An emitter is judged by the life of its inner emitter, not by the object itself. A
    // dynamic_cast to each type picks the test, and an object of neither type is never reported
    // ended, so ReleaseEnded keeps it until ReleaseAll.
    if (const auto * emitter = dynamic_cast<const zyn::TParticleEmitter *>(&object)) {
        return !emitter->GetEmitter().IsAlive();
    }
    if (const auto * text = dynamic_cast<const zyn::TFlyingText *>(&object)) {
        return !text->IsAlive();
    }
    return false;
}

void GameUIToolEffects::Add(zyn::TObject & object)
{
    zyn::AddObjects({&object}, m_Screen.GetObjects());
    m_Objects.push_back(&object);
}

void GameUIToolEffects::ReleaseEnded()
{
    auto ended = [this](const zyn::RefCounterPtr<zyn::TObject> & object) {
        if (!HasEnded(*object)) {
            return false;
        }
        m_Screen.GetObjects().ReleaseObject(object.Get());
        return true;
    };
    // Erase-remove in one pass: the predicate releases each ended object from the screen list as
    // it finds it, so the screen and m_Objects are updated together. The objects that survive keep
    // their order.
    m_Objects.erase(std::remove_if(m_Objects.begin(), m_Objects.end(), ended), m_Objects.end());
}

void GameUIToolEffects::ReleaseAll()
{
    for (const zyn::RefCounterPtr<zyn::TObject> & object : m_Objects) {
        m_Screen.GetObjects().ReleaseObject(object.Get());
    }
    m_Objects.clear();
}

void GameUIToolEffects::CreateHintEffect(LocObject & object, zyn::RefCounterPtr<LocHintEffect> & out,
                                         const std::string & name)
{
    // Cleared first, so every early return leaves out null rather than an earlier effect.
    out = nullptr;
    // The hinted object is one of the current location's search objects.
    Location * location = object.GetLocation();
    zyn::RefCounterPtr<zyn::SettingsNode> node;
    const zyn::XmlPath path(c_HintEffectPath + name);
    if (!location || !zyn::ResourceLoader::Instance().Settings().GetSettingsNodeEx(path, node)) {
        return;
    }
    const zyn::RefCounterPtr<zyn::TParticleEmitter> emitter(new zyn::TParticleEmitter(m_Screen, *node));
    out = new LocHintEffect(*emitter, *location, object);
}

} // namespace TarnelCore
