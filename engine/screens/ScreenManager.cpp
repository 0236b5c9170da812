/*
 * Builds the layers once: a main transition sequence, a cursor screen, and popup and overlay
 * composite screens, all under one root on which a single runner runs every loop. Each popup or
 * overlay is wrapped in a transition sequence of its own. Closing starts the wrapper's close
 * transition, and the per-frame calculation sweeps out wrappers that are finished. A modal popup
 * switches off the active screens below it and pushes them on a stack that ActivateScreens pops.
 * The main sequence's events and both layer lists' relayed events feed m_Events. ReleaseScreens
 * drops everything, after which the methods return early on the null holders.
 */
#include "engine/screens/ScreenManager.h"

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/EventJunction.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/screens/CursorScreen.h"
#include "engine/screens/ModalScreenTransitionTrigger.h"
#include "engine/screens/ScreenShade.h"
#include "engine/screens/SuperScreen.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/StandardScreens.h"

namespace zyn {
namespace {

using impl::TransitionNode;
using impl::TransitionSequence;

TransitionNode * HeadOf(const Screen * screen)
{
    // Null for anything that is not a transition sequence.
    auto * sequence = dynamic_cast<const TransitionSequence *>(screen);
    return sequence ? sequence->GetHead() : nullptr;
}

bool IsOpenHead(const TransitionNode * head)
{
    // True while the head shows its screen through an open transition, whether that transition is
    // over or not.
    return head && head->GetTransition().IsOpenTransition();
}

// A sequence whose transitions are all over, or that shows nothing.
bool IsSequenceSettled(const TransitionSequence & sequence)
{
    const TransitionNode * head = sequence.GetHead();
    // An empty sequence counts as settled.
    return !head || head->IsOver();
}

// Finished wrappers: sequences with nothing to show or whose close transition is over.
class ScreenTransitionOverPredicate : public ScreenPredicate {
public:
    bool operator()(Screen * screen) const override
    {
        auto * sequence = dynamic_cast<TransitionSequence *>(screen);
        if (!sequence) {
            return false;
        }
        const TransitionNode * head = sequence->GetHead();
        // A wrapper still in its open transition is kept even when that transition is over; a
        // closing one goes only once its close is over.
        return !head || (head->GetTransition().IsCloseTransition() && head->IsOver());
    }
};

// Runs on the layer's active children: the snapshot protects against changes by the callee.
template <class Action>
void ForEachActive(const CompositeScreen & layer, Action action)
{
    std::vector<ScreenRefCounterPtr<Screen>> snapshot;
    // The snapshot keeps the loop valid if the action changes the layer's list, for example by
    // recreating a wrapper.
    layer.GetScreens().GetScreenVector(snapshot);
    for (const ScreenRefCounterPtr<Screen> & screen : snapshot) {
        if (screen->IsActive()) {
            action(*screen);
        }
    }
}

} // namespace

class ScreenManager::WaitTransitionsExitCondition : public ModalLoopExitCondition {
public:
    explicit WaitTransitionsExitCondition(const ScreenManager & manager) : m_Manager(manager) {}
    // Ends the loop run by WaitTransitionsEnd as soon as every transition is over.
    bool IsExit() override { return m_Manager.IsTransitionOver(); }

private:
    const ScreenManager & m_Manager;
};

ScreenManager::ScreenManager(GameContext & context, ModalLoopFactory * factory) : m_pContext(&context)
{
    // Starts with no screen; ShowMainScreen fills it.
    m_pMain = new TransitionSequence(context, nullptr, nullptr);
    m_pCursor = new impl::CursorScreen(context);
    m_pPopups = new CompositeScreen(context);
    m_pOverlays = new CompositeScreen(context);
    // The root takes the manager itself, so the layers exist before it.
    m_pRoot = new impl::SuperScreen(*this);
    m_pRunner = new GameLoopRunner(*m_pRoot, factory);
    context.GetEvents().AddSink(*this);
    context.GetWindow().AddSink(*this);
    // The popup and overlay layers are followed through their lists, which relay their children's
    // events; the main sequence is followed directly.
    m_pMain->GetEvents().AddSink(m_Events);
    m_pPopups->GetScreens().AddSink(m_Events);
    m_pOverlays->GetScreens().AddSink(m_Events);
}

ScreenManager::~ScreenManager()
{
    m_pContext->GetEvents().RemoveSink(*this);
    m_pContext->GetWindow().RemoveSink(*this);
    // Standard screens go first, while the layers and runner they were made with still exist.
    m_pStandardScreens.reset();
    WriteFrameworkRecord(e_LogRecord::Info, "ScreenManager was destroyed.");
}

TransitionSequence & ScreenManager::GetMainSequence() const
{
    // The cast holds because m_pMain is only ever created as a transition sequence.
    return static_cast<TransitionSequence &>(*m_pMain);
}

void ScreenManager::ShowMainScreen(Screen & screen, bool run, double timeLimit)
{
    if (!m_pRunner) {
        return;
    }
    ScreenRefCounterPtr<Screen> current;
    GetMainScreen(current);
    // The current main screen is not shown again, only resumed when run is set.
    if (current.Get() == &screen) {
        if (run) {
            ContinueMainScreen(timeLimit);
        }
        return;
    }
    // Saved deactivations belong to the old main screen, so a later ActivateScreens must not
    // switch it back on.
    m_DeactivationStack.clear();
    GetMainSequence().ShowScreen(screen, nullptr, nullptr);
    if (run) {
        // The local holder keeps the runner alive even if ReleaseScreens resets m_pRunner during
        // the loop.
        const RefCounterPtr<GameLoopRunner> runner = m_pRunner;
        runner->RunImpl(&screen, false, timeLimit);
    }
}

void ScreenManager::ContinueMainScreen(double timeLimit)
{
    ScreenRefCounterPtr<Screen> screen;
    if (m_pRunner && GetMainScreen(screen)) {
        const RefCounterPtr<GameLoopRunner> runner = m_pRunner;
        // Passes true where ShowMainScreen passes false, for a loop that continues.
        runner->RunImpl(screen.Get(), true, timeLimit);
    }
}

bool ScreenManager::GetMainScreen(ScreenRefCounterPtr<Screen> & out) const
{
    const TransitionNode * head = m_pMain ? GetMainSequence().GetHead() : nullptr;
    if (!IsOpenHead(head)) {
        return false;
    }
    // out is written only here, on success.
    out = &head->GetTransition().GetScreen();
    return true;
}

void ScreenManager::AddToLayer(CompositeScreen & layer, Screen & screen, ScreenId & outId)
{
    const RefCounterPtr<TransitionSequence> wrapper(new TransitionSequence(*m_pContext, &screen, nullptr));
    // The list now holds the wrapper, so the local holder can go.
    outId = layer.GetScreens().AddScreen(*wrapper);
}

void ScreenManager::ShowPopup(Screen & popup, ScreenId & outId)
{
    if (m_pPopups) {
        AddToLayer(*m_pPopups, popup, outId);
    }
}

void ScreenManager::ShowOverlay(Screen & overlay, ScreenId & outId)
{
    if (m_pOverlays) {
        AddToLayer(*m_pOverlays, overlay, outId);
    }
}

void ScreenManager::ClosePopup(const ScreenId & id, bool withTransition)
{
    if (!m_pPopups) {
        return;
    }
    if (!withTransition) {
        // Removed at once; the popup's activity stays as it was.
        m_pPopups->GetScreens().RemoveScreen(id);
        return;
    }
    // An unknown identifier gives null, which CloseTransition ignores; the sweep then removes the
    // wrapper at once if it is already finished.
    CloseTransition(m_pPopups->GetScreens().GetScreen(id));
    ClearEmptyPopups();
}

void ScreenManager::CloseOverlay(const ScreenId & id)
{
    if (!m_pOverlays) {
        return;
    }
    // Overlays always close with a transition; the same sweep covers both layers.
    CloseTransition(m_pOverlays->GetScreens().GetScreen(id));
    ClearEmptyPopups();
}

bool ScreenManager::IsPopupShown(const ScreenId & id) const
{
    return m_pPopups && m_pPopups->GetScreens().GetScreen(id) != nullptr;
}

void ScreenManager::CloseAllPopups(bool withTransition)
{
    if (!m_pPopups) {
        return;
    }
    if (!withTransition) {
        m_pPopups->GetScreens().Clear();
        return;
    }
    // Closed wrappers stay in the list until the next frame's sweep in CalcScene.
    std::vector<ScreenRefCounterPtr<Screen>> snapshot;
    m_pPopups->GetScreens().GetScreenVector(snapshot);
    for (const ScreenRefCounterPtr<Screen> & wrapper : snapshot) {
        CloseTransition(wrapper.Get());
    }
}

void ScreenManager::CloseTransition(Screen * wrapper) const
{
    auto * sequence = dynamic_cast<TransitionSequence *>(wrapper);
    if (!sequence) {
        return;
    }
    const TransitionNode * head = sequence->GetHead();
    if (IsOpenHead(head)) {
        // The shown screen is switched off before its close transition starts.
        head->GetTransition().GetScreen().SetActive(false);
    }
    sequence->CloseScreen(nullptr, nullptr);
}

void ScreenManager::ClearEmptyPopups()
{
    const ScreenTransitionOverPredicate finished;
    if (m_pPopups) {
        m_pPopups->GetScreens().RemoveScreens(finished);
    }
    if (m_pOverlays) {
        m_pOverlays->GetScreens().RemoveScreens(finished);
    }
}

void ScreenManager::DeactivateScreens()
{
    std::vector<ScreenRefCounterPtr<Screen>> switchedOff;
    // Only what was active is recorded, so ActivateScreens switches back on exactly what this call
    // switched off. Overlays are left alone.
    if (m_pMain && m_pMain->IsActive()) {
        m_pMain->SetActive(false);
        switchedOff.emplace_back(m_pMain.Get());
    }
    if (m_pPopups) {
        ForEachActive(*m_pPopups, [&switchedOff](Screen & wrapper) {
            wrapper.SetActive(false);
            switchedOff.emplace_back(&wrapper);
        });
    }
    // Each call pushes one level, even an empty one, so nested modal popups pair each push with
    // one pop.
    m_DeactivationStack.push_back(std::move(switchedOff));
}

void ScreenManager::ActivateScreens()
{
    if (m_DeactivationStack.empty()) {
        return;
    }
    // Moved out before the pop, then reactivated in the order they were switched off.
    const std::vector<ScreenRefCounterPtr<Screen>> switchedOff = std::move(m_DeactivationStack.back());
    m_DeactivationStack.pop_back();
    for (const ScreenRefCounterPtr<Screen> & screen : switchedOff) {
        screen->SetActive(true);
    }
}

void ScreenManager::ShowPopupModal(Screen & popup, bool shade, double timeLimit)
{
    // While the game loop is stopped the popup is not shown at all.
    if (!m_pContext->IsGameLoopRunning() || !m_pRunner) {
        return;
    }
    // self and held keep the manager and the popup alive until the loop and the restore are done.
    const RefCounterPtr<ScreenManager> self(this);
    const ScreenRefCounterPtr<Screen> held(&popup);
    // Deactivated first, so the shade and the popup added next stay active; the shade is added
    // before the popup and so lies below it.
    DeactivateScreens();
    if (shade) {
        SetScreenShade(popup);
    }
    // Stays free if there is no popup layer, in which case the restore's close finds nothing.
    ScreenId id;
    ShowPopup(popup, id);
    // However the loop ends (the popup quits, the time limit, the game loop's end, an
    // exception), the popup's loop is quit, so that its shade fades out; the popup closes and
    // the screens below come back.
    struct Restore {
        ScreenManager & manager;
        // References to held and id, which are declared before restore and so are destroyed after
        // its destructor runs.
        const ScreenRefCounterPtr<Screen> & popup;
        const ScreenId & id;
        ~Restore()
        {
            if (popup->IsScreenLoopRunning()) {
                popup->QuitScreenLoop();
            }
            manager.ClosePopup(id, true);
            // Pops the level pushed by this call's DeactivateScreens.
            manager.ActivateScreens();
        }
    } restore{*this, held, id};
    const RefCounterPtr<GameLoopRunner> runner = m_pRunner;
    runner->RunImpl(held.Get(), false, timeLimit);
}

void ScreenManager::SetScreenShade(Screen & popup)
{
    ScreenRefCounterPtr<Screen> main;
    // The shade is built on the main screen, so without one nothing is laid.
    if (!m_pPopups || !GetMainScreen(main)) {
        return;
    }
    const RefCounterPtr<impl::ScreenShade> shade(new impl::ScreenShade(*main, *m_pContext));
    const RefCounterPtr<TransitionSequence> wrapper(new TransitionSequence(*m_pContext, nullptr, nullptr));
    // Both transitions are queued at once, each waiting on a trigger tied to the popup; the close
    // one lets the shade fade out once the popup's loop quits, as the restore in ShowPopupModal
    // relies on.
    wrapper->ShowScreen(*shade, nullptr, new impl::ModalScreenTransitionTrigger(popup, true));
    wrapper->CloseScreen(nullptr, new impl::ModalScreenTransitionTrigger(popup, false));
    // No identifier is kept: the sweep removes the wrapper once its close is over.
    m_pPopups->GetScreens().AddScreen(*wrapper);
}

void ScreenManager::ShowScreenShade(const Color & color, ScreenId & outId)
{
    ScreenRefCounterPtr<Screen> main;
    if (!GetMainScreen(main)) {
        return;
    }
    const RefCounterPtr<impl::ScreenShade> shade(new impl::ScreenShade(*main, *m_pContext, color));
    // An ordinary popup, closed by its identifier like any other.
    ShowPopup(*shade, outId);
}

bool ScreenManager::IsScreenShadePresent() const
{
    if (!m_pPopups) {
        return false;
    }
    std::vector<ScreenRefCounterPtr<Screen>> snapshot;
    m_pPopups->GetScreens().GetScreenVector(snapshot);
    for (const ScreenRefCounterPtr<Screen> & wrapper : snapshot) {
        const TransitionNode * head = HeadOf(wrapper.Get());
        // A shade that is closing no longer counts.
        if (IsOpenHead(head) && dynamic_cast<impl::ScreenShade *>(&head->GetTransition().GetScreen())) {
            return true;
        }
    }
    return false;
}

StandardScreens & ScreenManager::GetStandardScreens()
{
    if (!m_pStandardScreens) {
        m_pStandardScreens.reset(new StandardScreens(*this));
    }
    return *m_pStandardScreens;
}

e_ModalResult ScreenManager::ShowMessage(const MessageDefinition & message, double timeLimit)
{
    ScreenRefCounterPtr<MessageScreen> prototype;
    if (!GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype)) {
        // No popup is shown and no loop runs.
        return MessageButtonToModalResult(message.defaultButton);
    }
    // A fresh instance per message; the local holder keeps it alive so its result can be read
    // after the loop.
    const RefCounterPtr<MessageScreen> instance = prototype->CreateInstance(message, MessageScreen::c_OutsideClicks);
    ShowPopupModal(*instance, true, timeLimit);
    return instance->GetModalResult().GetCode();
}

void ScreenManager::ShowErrorMessage(const std::string & message)
{
    // Without a message screen the error is confirmed at once, as by its only button.
    const MessageDefinition definition(GetFrameworkText("Common/Attention"), message, {e_MessageButton::Ok},
        e_MessageButton::Ok, nullptr, std::string());
    // The answer is ignored.
    ShowMessage(definition, 0.0);
}

bool ScreenManager::IsTransitionOver() const
{
    // Only the main layer and the popups are checked; overlays and wrappers that are not sequences
    // are ignored.
    if (m_pMain && !IsSequenceSettled(GetMainSequence())) {
        return false;
    }
    if (!m_pPopups) {
        return true;
    }
    std::vector<ScreenRefCounterPtr<Screen>> snapshot;
    m_pPopups->GetScreens().GetScreenVector(snapshot);
    for (const ScreenRefCounterPtr<Screen> & wrapper : snapshot) {
        auto * sequence = dynamic_cast<TransitionSequence *>(wrapper.Get());
        if (sequence && !IsSequenceSettled(*sequence)) {
            return false;
        }
    }
    return true;
}

void ScreenManager::WaitTransitionsEnd() const
{
    if (!m_pRunner) {
        return;
    }
    WaitTransitionsExitCondition condition(*this);
    const RefCounterPtr<GameLoopRunner> runner = m_pRunner;
    runner->Run(condition);
}

void ScreenManager::CalcScene()
{
    // Wrappers whose close is over leave before the junction hears of the frame.
    ClearEmptyPopups();
    impl::EventJunction & junction = impl::EventJunction::Instance();
    junction.GetEventSource().Signal(&impl::EventJunctionEventSink::OnSuperCalcScene, *this,
        m_pRoot->GetClock().GetTimeDelta());
    // Fires once per manager; with no main screen shown yet, the empty sequence counts as settled,
    // so the signal comes on the first frame.
    if (!m_ContentsReady && IsSequenceSettled(GetMainSequence())) {
        m_ContentsReady = true;
        junction.GetEventSource().Signal(&impl::EventJunctionEventSink::OnContentsFirstReady, *this);
    }
}

void ScreenManager::Reload()
{
    if (!m_pMain) {
        return;
    }
    bool overlayReloaded = false;
    ForEachActive(*m_pOverlays, [&overlayReloaded](Screen & wrapper) {
        wrapper.Recreate(ProgressInfo::NoProgress());
        overlayReloaded = true;
    });
    // Any active overlay means only the overlays are rebuilt.
    if (overlayReloaded) {
        return;
    }
    // An active main screen means no modal popup lies over it, so the popups are dropped and the
    // main screen is rebuilt and switched back on.
    if (m_pMain->IsActive()) {
        m_pCursor->Recreate(ProgressInfo::NoProgress());
        m_pPopups->GetScreens().Clear();
        m_pMain->Recreate(ProgressInfo::NoProgress());
        m_pMain->SetEnabled(true);
        m_pMain->SetActive(true);
        return;
    }
    // Otherwise a modal popup has the input, and only the active popups are rebuilt.
    ForEachActive(*m_pPopups, [](Screen & wrapper) { wrapper.Recreate(ProgressInfo::NoProgress()); });
}

void ScreenManager::ReleaseScreens()
{
    // After a first call m_pMain is null, so a second call does not unsubscribe again.
    if (m_pMain) {
        m_pMain->GetEvents().RemoveSink(m_Events);
        m_pPopups->GetScreens().RemoveSink(m_Events);
        m_pOverlays->GetScreens().RemoveSink(m_Events);
    }
    m_pMain = nullptr;
    m_pCursor = nullptr;
    m_pPopups = nullptr;
    m_pOverlays = nullptr;
    m_pRoot = nullptr;
    m_pRunner.Reset();
    m_pStandardScreens.reset();
    // The stack holds screens too, so it is emptied with the layers.
    m_DeactivationStack.clear();
}

void ScreenManager::ForceShowFramerate()
{
    if (auto * cursor = dynamic_cast<impl::CursorScreen *>(m_pCursor.Get())) {
        cursor->ShowFrameRate();
    }
}

void ScreenManager::OnWindowDrawContent(Window & window)
{
    // Once the game is asked to end no frame is drawn, as in its loop: no one would see it.
    if (window.IsActive() || !m_pRoot || !m_pContext->IsGameLoopRunning()) {
        // Draws only while the window is inactive and the game loop still runs.
        return;
    }
    Renderer & renderer = m_pContext->GetRenderer();
    // A frame of its own, which shares one frame's particles as every other.
    ParticleFrameBudget::Current().BeginFrame();
    // If the scene cannot begin, nothing is drawn or displayed.
    if (renderer.BeginScene()) {
        m_pRoot->RenderScene();
        renderer.EndScene();
        renderer.Display();
    }
}

void ScreenManager::OnWindowLowMemoryWarning(Window &)
{
    m_pContext->GetFontManager().ClearCache();
    m_pContext->GetGraphicFactory().GarbageCollect();
    // Creates the standard screens first if there are none yet.
    GetStandardScreens().ClearCachedScreens();
}

void ScreenManager::OnRerender(GameContext &, float seconds)
{
    if (m_pRunner) {
        // After ReleaseScreens there is no runner and nothing happens.
        m_pRunner->RenderNow(seconds);
    }
}

void ScreenManager::OnProcessMessages(GameContext &)
{
    if (m_pRunner) {
        m_pRunner->ProcessMessagesNow();
    }
}

} // namespace zyn
