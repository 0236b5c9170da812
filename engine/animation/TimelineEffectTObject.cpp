/*
 * Executes effect key frames for a screen animation. Sound cues go to the context's cadi engine,
 * and particle effects clone a particle emitter found by name in the screen's object list. Each
 * clone gets a censor built on the host graphic, is added to the list and is kept in m_Copies. The
 * constructor registers for the screen's calc-scene event, which prunes copies whose emitter has
 * died. Endless copies are capped before each new one is stored, and every release clears the
 * censor before the list lets the object go.
 */
#include "engine/animation/TimelineEffectTObject.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

#include <algorithm>

namespace zyn {

namespace {

// Hands every particle object it is shown to the visitor, and stops the search at the first
// whose name matches when a name is given.
class ParticleObjectSearch : public TObjectPredicate {
public:
    explicit ParticleObjectSearch(std::vector<std::string> * names, const std::string * name = nullptr)
        : m_pNames(names), m_pName(name)
    {
    }

    bool Test(TObjectBase * object) const override
    {
        const TParticleEmitter * emitter = dynamic_cast<TParticleEmitter *>(object);
        if (!emitter) {
            return false;
        }
        // Every particle object seen is recorded, including those visited before a match ends the
        // search.
        if (m_pNames) {
            m_pNames->push_back(emitter->GetObjectName());
        }
        // Without a name this never returns true, so a listing search visits every object and
        // leaves its result empty.
        return m_pName && emitter->GetObjectName() == *m_pName;
    }

private:
    std::vector<std::string> * m_pNames;
    const std::string * m_pName;
};

} // namespace

TimelineEffectTObject::TimelineEffectTObject(TObjectList & list, Graphic & host)
    : m_pList(&list), m_pHost(&host), m_Censor(host)
{
    m_pList->GetScreen().GetEvents().AddSink(*this);
}

TimelineEffectTObject::~TimelineEffectTObject()
{
    // Paired with the constructor's AddSink, so no calc-scene events reach a destroyed object.
    m_pList->GetScreen().GetEvents().RemoveSink(*this);
    for (const RefCounterPtr<TParticleEmitter> & copy : m_Copies) {
        ReleaseCopy(*copy);
    }
}

void TimelineEffectTObject::ExecuteEffect(const std::vector<TimelineEffectInfo> & effects)
{
    for (const TimelineEffectInfo & effect : effects) {
        if (effect.type == TimelineEffectInfo::c_SoundCue) {
            ExecuteCadi(effect.effect);
        } else if (effect.type == TimelineEffectInfo::c_Particle) {
            ExecuteParticle(effect.effect);
        }
    }
}

void TimelineEffectTObject::GetParticleEffectStrings(std::vector<std::string> & out) const
{
    RefCounterPtr<TObjectBase> unused;
    GetObjectDeep(*m_pList, ParticleObjectSearch(&out), unused);
}

void TimelineEffectTObject::OnScreenCalcScene(Screen &, float)
{
    // erase returns the next position, so the iterator advances by itself only past copies that
    // stay alive.
    for (auto copy = m_Copies.begin(); copy != m_Copies.end();) {
        if ((*copy)->GetEmitter().IsAlive()) {
            ++copy;
            continue;
        }
        ReleaseCopy(**copy);
        copy = m_Copies.erase(copy);
    }
}

void TimelineEffectTObject::ExecuteCadi(const std::string & text) const
{
    const GameContext & context = m_pList->GetScreen().GetContext();
    if (text.empty() || !context.HasSound()) {
        return;
    }
    CadiSoundEngine & engine = context.GetSound().CadiEngine();
    // A leading tilde stops the cue named by the rest of the text: ~hit stops hit.
    if (text[0] == '~') {
        engine.StopSound(text.substr(1), false);
        return;
    }
    engine.StartSound(text, false);
}

void TimelineEffectTObject::ExecuteParticle(const std::string & name)
{
    RefCounterPtr<TObjectBase> found;
    // An unknown name spawns nothing.
    if (!GetObjectDeep(*m_pList, ParticleObjectSearch(nullptr, &name), found)) {
        return;
    }
    RefCounterPtr<TObject> clone = static_cast<TParticleEmitter &>(*found).Clone();
    RefCounterPtr<TParticleEmitter> copy = dynamic_cast<TParticleEmitter *>(clone.Get());
    copy->SetEnabled(true);
    copy->GetEmitter().SetEmitting(true);
    // The censor ties the copy's position to the host graphic while the copy lives.
    copy->GetEmitter().Placement().SetPositionCensor(&m_Censor);
    if (copy->GetEmitter().IsEndless()) {
        // Room is made before the push so the new copy never counts itself: with 16 endless copies
        // live, the oldest goes and the new one brings the count back to 16.
        MakeRoomForEndlessCopy();
    }
    m_Copies.push_back(copy);
    AddObjects(TObjectList::Objects{RefCounterPtr<TObjectBase>(copy.Get())}, *m_pList);
}

void TimelineEffectTObject::MakeRoomForEndlessCopy()
{
    const auto endless = [](const RefCounterPtr<TParticleEmitter> & copy) { return copy->GetEmitter().IsEndless(); };
    if (static_cast<size_t>(std::count_if(m_Copies.begin(), m_Copies.end(), endless)) < c_MaxParticleCopies) {
        return;
    }
    // Copies are appended in spawn order, so the first endless one found is the oldest.
    const auto oldest = std::find_if(m_Copies.begin(), m_Copies.end(), endless);
    ReleaseCopy(**oldest);
    m_Copies.erase(oldest);
}

void TimelineEffectTObject::ReleaseCopy(TParticleEmitter & copy) const
{
    // Cleared first, so a copy still held elsewhere keeps no pointer to this object's m_Censor.
    copy.GetEmitter().Placement().SetPositionCensor(nullptr);
    m_pList->ReleaseObject(&copy);
}

} // namespace zyn
