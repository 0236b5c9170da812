/*
 * Runs the animations of one screen's list off the screen's events. Showing the screen, an opening
 * transition, an external event or the end of another animation starts the animations whose
 * condition and parameter match. A start passes the platform check and the once-only record, then
 * either waits in the delayed queue or restarts the timeline and joins the playing list. Each
 * frame comes in two passes, the screen manager's for always-active animations and the screen's
 * own for the rest. Each pass advances its playing entries, reports the finished ones, starts
 * their followers and then counts down its delayed starts.
 */
#include "engine/animation/ScreenAnimationPlayer.h"

#include "engine/animation/TimelineAnimation.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TScreen.h"

#include <algorithm>

namespace zyn {

namespace {

// Matches by address, so two entries are the same only when they hold the same animation object.
bool Contains(const std::vector<RefCounterPtr<ScreenAnimation>> & animations, const ScreenAnimation & animation)
{
    return std::any_of(animations.begin(), animations.end(),
                       [&animation](const RefCounterPtr<ScreenAnimation> & a) { return a.Get() == &animation; });
}

// A timeline in editor mode is held still here; Animate then applies the timeline's own multiplier
// on top of step.
void Advance(TimelineAnimation & timeline, float step)
{
    if (!timeline.IsEditorMode()) {
        timeline.Animate(step);
    }
}

} // namespace

// The list is read and the early-bound timelines built before the player subscribes to either
// event source.
ScreenAnimationPlayer::ScreenAnimationPlayer(TScreen & screen)
    : m_Screen(screen), m_pAnimations(new ScreenAnimationList(screen))
{
    BindAnimations();
    impl::EventJunction::Instance().GetEventSource().AddSink(*this);
    m_Screen.GetEvents().AddSink(*this);
}

ScreenAnimationPlayer::~ScreenAnimationPlayer()
{
    m_Screen.GetEvents().RemoveSink(*this);
    impl::EventJunction::Instance().GetEventSource().RemoveSink(*this);
}

void ScreenAnimationPlayer::StartAnimation(const std::string & name)
{
    if (ScreenAnimation * animation = m_pAnimations->Get(name)) {
        StartAnimation(*animation);
    }
}

void ScreenAnimationPlayer::StopAnimation(const std::string & name)
{
    m_Playing.erase(std::remove_if(m_Playing.begin(), m_Playing.end(),
                                   [&name](const RefCounterPtr<ScreenAnimation> & a) { return a->GetName() == name; }),
                    m_Playing.end());
}

void ScreenAnimationPlayer::StopAllAnimations()
{
    m_Playing.clear();
}

void ScreenAnimationPlayer::ExternalEvent(const std::string & event)
{
    StartAnimations(e_ScreenAnimationStartCondition::OnExternalEvent, event);
}

bool ScreenAnimationPlayer::IsPlaying(const std::string & name) const
{
    return std::any_of(m_Playing.begin(), m_Playing.end(),
                       [&name](const RefCounterPtr<ScreenAnimation> & a) { return a->GetName() == name; });
}

void ScreenAnimationPlayer::OnSuperCalcScene(ScreenManager &, float dt)
{
    CalcAnimations(dt, true);
}

void ScreenAnimationPlayer::OnScreenShow(Screen &)
{
    StartAnimations(e_ScreenAnimationStartCondition::OnScreenShow, "");
}

void ScreenAnimationPlayer::OnScreenTransitionStarted(Screen &, RefCounterPtr<ScreenTransition> transition)
{
    // Only an opening transition starts animations; a null or any other transition does nothing.
    if (transition && transition->IsOpenTransition()) {
        StartAnimations(e_ScreenAnimationStartCondition::OnOpenTransitionStart, "");
    }
}

void ScreenAnimationPlayer::OnScreenCalcScene(Screen &, float dt)
{
    CalcAnimations(dt, false);
}

bool ScreenAnimationPlayer::IsPlatformEnabled(const std::string & name)
{
    // Only the text after the last underscore counts. A name with no underscore, or whose suffix
    // is no platform's id string, plays everywhere; for "Fade_Big" the suffix "Big" matches none.
    const std::size_t separator = name.rfind('_');
    if (separator == std::string::npos) {
        return true;
    }
    const std::string suffix = name.substr(separator + 1);
    for (e_Platform platform : {e_Platform::PC, e_Platform::iOS, e_Platform::Android}) {
        if (suffix == PlatformIdString(platform)) {
            return platform == PlatformId(true);
        }
    }
    return true;
}

void ScreenAnimationPlayer::BindAnimations() const
{
    for (const RefCounterPtr<ScreenAnimation> & animation : m_pAnimations->GetVector()) {
        if (animation->GetFlag(e_ScreenAnimationFlag::EarlyBinding) && IsPlatformEnabled(animation->GetName())) {
            // Called only for its side effect; the returned timeline is not kept here.
            animation->GetTimeline();
        }
    }
}

void ScreenAnimationPlayer::StartAnimations(e_ScreenAnimationStartCondition condition, const std::string & param)
{
    const bool withParam = IsScreenAnimationStartConditionWithParam(condition);
    // A copy: sinks told of a start may change the list.
    const ScreenAnimationList::Animations animations = m_pAnimations->GetVector();
    for (const RefCounterPtr<ScreenAnimation> & animation : animations) {
        // A condition without a parameter matches on the condition alone; otherwise the
        // animation's parameter must equal param, such as the name of the animation that just
        // ended.
        if (animation->GetStartCondition() == condition &&
            (!withParam || animation->GetStartConditionParam() == param)) {
            StartAnimation(*animation);
        }
    }
}

void ScreenAnimationPlayer::StartAnimation(ScreenAnimation & animation)
{
    if (!IsPlatformEnabled(animation.GetName())) {
        return;
    }
    // The once-only record is made when the start is asked for, so a second request while the
    // first still waits out its delay is refused as well.
    if (animation.GetFlag(e_ScreenAnimationFlag::PlayOnce)) {
        if (Contains(m_StartedOnce, animation)) {
            return;
        }
        m_StartedOnce.push_back(&animation);
    }
    if (animation.GetStartDelay() > 0.0f) {
        m_Delayed.emplace_back(animation.GetStartDelay(), &animation);
        return;
    }
    StartAnimationNow(animation);
}

void ScreenAnimationPlayer::StartAnimationNow(ScreenAnimation & animation)
{
    // Keeps the animation alive through the signal, whatever a sink does to the list.
    RefCounterPtr<ScreenAnimation> hold(&animation);
    animation.GetTimeline().RestartAnimation();
    // A restart of a playing animation keeps its one entry, so that it is not advanced twice.
    if (!Contains(m_Playing, animation)) {
        m_Playing.push_back(hold);
    }
    Signal(&ScreenAnimationPlayerEventSink::OnScreenAnimationStarted, *this, animation);
}

void ScreenAnimationPlayer::CalcAnimations(float dt, bool alwaysActivePass)
{
    RefCounterPtr<ScreenAnimationList> animations = m_pAnimations;
    // Both multipliers scale dt: a player multiplier of 2 and a list multiplier of 0.5 give a step
    // of 0.016 for a dt of 0.016.
    const float step = static_cast<float>(m_SpeedMultiplier * animations->GetSpeedMultiplier() * dt);
    // Finished animations are reported only after the loop over the playing list is done;
    // followers started at once join that list and first advance on the next frame.
    for (const RefCounterPtr<ScreenAnimation> & over : AdvancePlaying(step, alwaysActivePass)) {
        Signal(&ScreenAnimationPlayerEventSink::OnScreenAnimationOver, *this, *over);
        StartAnimations(e_ScreenAnimationStartCondition::OnAnimationOver, over->GetName());
    }
    // Delayed starts are counted after the playing entries advance, so one started here is
    // advanced once, by its overshoot only.
    CountDownDelayed(step, alwaysActivePass);
}

std::vector<RefCounterPtr<ScreenAnimation>> ScreenAnimationPlayer::AdvancePlaying(float step, bool alwaysActivePass)
{
    std::vector<RefCounterPtr<ScreenAnimation>> over;
    for (auto entry = m_Playing.begin(); entry != m_Playing.end();) {
        ScreenAnimation & animation = **entry;
        if (animation.GetFlag(e_ScreenAnimationFlag::AlwaysActive) != alwaysActivePass) {
            ++entry;
            continue;
        }
        TimelineAnimation & timeline = animation.GetTimeline();
        Advance(timeline, step);
        if (!timeline.IsAnimationOver()) {
            ++entry;
            continue;
        }
        over.push_back(*entry);
        entry = m_Playing.erase(entry);
    }
    return over;
}

void ScreenAnimationPlayer::CountDownDelayed(float step, bool alwaysActivePass)
{
    // By index: sinks told of a start may add delayed starts.
    for (std::size_t index = 0; index < m_Delayed.size();) {
        DelayedStart & entry = m_Delayed[index];
        if (entry.second->GetFlag(e_ScreenAnimationFlag::AlwaysActive) != alwaysActivePass) {
            ++index;
            continue;
        }
        entry.first -= step;
        if (entry.first > 0.0f) {
            ++index;
            continue;
        }
        // The time by which the delay was passed goes to the new run: a delay of 0.05 with steps
        // of 0.016 reaches -0.014 on the fourth step, so the timeline starts 0.014 in.
        const float overshoot = -entry.first;
        // Copied before erase invalidates entry; the index stays, since the next entry moves into
        // this place.
        RefCounterPtr<ScreenAnimation> animation = entry.second;
        m_Delayed.erase(m_Delayed.begin() + static_cast<long>(index));
        // The platform and once-only checks are not repeated; the request passed them already.
        StartAnimationNow(*animation);
        Advance(animation->GetTimeline(), overshoot);
    }
}

} // namespace zyn
