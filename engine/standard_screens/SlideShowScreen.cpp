/*
 * A modal screen that shows a sequence of slide screens, built on demand by loaders, one loader
 * per child of the "SlideScreens" node that is not a transition node. Slides are numbered across
 * the loaders in order, and m_CurrentIndex is the number of the shown slide, -1 before the first.
 * A TransitionSequence closes the old slide and opens the new one. Each frame CalcScene counts
 * down m_Countdown, advances once the slide's loader reports it finished, and preloads the next
 * slide while no transition runs. Objects named "Background" leave the object list and are drawn
 * under the slides, and the remaining objects are drawn over them.
 */
#include "engine/standard_screens/SlideShowScreen.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/standard_screens/PureSlideScreenLoader.h"
#include "engine/standard_screens/StandardSlideScreenLoader.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"

namespace zyn {
namespace {

const char c_SlidesNode[] = "SlideScreens";
const char c_BackgroundName[] = "Background";

// Index into m_SlideTransitions: 0 for open, 1 for close.
int TransitionIndex(bool open)
{
    return open ? 0 : 1;
}

} // namespace

SlideShowScreen::SlideShowScreen(GameContext & context, const XmlPath & path)
    : TModalScreen(context, ProgressInfo::NoProgress(), TScreenSettings(path, e_TScreenType::Screen, nullptr)),
      m_Path(path),
      m_pTransition(new impl::TransitionSequence(context, nullptr, nullptr))
{
    // The time each slide stays, not counting its transitions; 0 or less turns off automatic
    // advancing.
    m_Speed = GetObjectNode().GetFloat("Speed", 1.0f);
    LoadSlideTransition();
    TakeBackgrounds();
}

SlideShowScreen::~SlideShowScreen() = default;

void SlideShowScreen::TakeBackgrounds()
{
    // A copy, because ReleaseObject changes the list during the loop. Released objects are held in
    // m_Backgrounds, and RenderScene and CalcScene draw and tick them themselves.
    const TObjectList::Objects objects = GetObjects().GetObjectVector();
    for (const RefCounterPtr<TObjectBase> & object : objects) {
        auto * typed = dynamic_cast<TObject *>(object.Get());
        if (typed && typed->GetObjectName() == c_BackgroundName) {
            m_Backgrounds.emplace_back(typed);
            GetObjects().ReleaseObject(typed);
        }
    }
}

void SlideShowScreen::LoadSlideTransition()
{
    RefCounterPtr<SettingsNode> slides;
    // Without the slides node the show keeps the default transitions.
    if (!GetObjectNode().GetChild(c_SlidesNode, false, slides)) {
        return;
    }
    m_SlideTransitions[TransitionIndex(true)].Load(*slides, e_Transition::Open);
    m_SlideTransitions[TransitionIndex(false)].Load(*slides, e_Transition::Close);
}

impl::TransitionSequence & SlideShowScreen::GetTransition() const
{
    return *m_pTransition;
}

bool SlideShowScreen::IsTransitionRunning() const
{
    const impl::TransitionNode * head = m_pTransition->GetHead();
    return head && !head->IsOver();
}

unsigned SlideShowScreen::GetSlideCount() const
{
    unsigned count = 0;
    for (const auto & loader : m_Loaders) {
        count += loader->GetSlideCount();
    }
    return count;
}

void SlideShowScreen::Navigate(int step)
{
    // Stepping forward past the last slide ends the show with Ok; stepping back before the first
    // keeps the slide shown.
    if (!SelectSlide(step) && step > 0) {
        QuitScreenLoop(ModalResult(e_ModalResult::Ok));
    }
}

void SlideShowScreen::CreateSlideLoaders()
{
    m_Loaders.clear();
    RefCounterPtr<SettingsNode> slides;
    if (!GetObjectNode().GetChild(c_SlidesNode, false, slides)) {
        return;
    }
    RefCounterPtr<SettingsNodeEnumerator> children;
    slides->EnumChildren(children);
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        // Transition nodes describe the show's transitions, not slides.
        if (!TransitionInfo::IsTransitionNode(child->GetName())) {
            m_Loaders.push_back(CreateSlideLoader(*child));
        }
    }
}

std::unique_ptr<impl::SlideScreenLoader> SlideShowScreen::CreateSlideLoader(SettingsNode & node)
{
    RefCounterPtr<SettingsNode> source;
    // A "SlideSource" child selects the pure loader; otherwise the standard one is used.
    if (node.GetChild("SlideSource", false, source)) {
        return std::make_unique<impl::PureSlideScreenLoader>(node);
    }
    return std::make_unique<impl::StandardSlideScreenLoader>(node);
}

TransitionInfo SlideShowScreen::GetSlideTransition(Screen & slide, bool none, bool open) const
{
    // The first slide appears without a transition.
    if (none) {
        return TransitionInfo(e_TransitionEffect::None, 0.0f);
    }
    const TransitionInfo & own = m_SlideTransitions[TransitionIndex(open)];
    // The show's own transition wins unless it is Default, which defers to the slide's.
    if (own.GetEffect() != e_TransitionEffect::Default) {
        return own;
    }
    return slide.GetTransition(open ? e_Transition::Open : e_Transition::Close);
}

bool SlideShowScreen::FindSlide(int step, impl::SlideScreenLoader *& loader, unsigned & index) const
{
    // Example: with loaders of 3 and 2 slides, current index 3 and step 1, the target is 4; 4 is
    // not below 3, so 3 is subtracted, and 1 is below 2, giving the second loader's index 1.
    // Before the first slide, index -1 with step 1 gives 0.
    long long target = static_cast<long long>(m_CurrentIndex) + step;
    if (target < 0) {
        return false;
    }
    for (const auto & candidate : m_Loaders) {
        const long long count = candidate->GetSlideCount();
        if (target < count) {
            loader = candidate.get();
            index = static_cast<unsigned>(target);
            return true;
        }
        target -= count;
    }
    return false;
}

ScreenRefCounterPtr<Screen> SlideShowScreen::TakeSlide(int step, impl::SlideScreenLoader & loader, unsigned index)
{
    ScreenRefCounterPtr<Screen> slide;
    // The preloaded slide is used only when it is exactly the target; otherwise the loader builds
    // the slide, which may leave it empty.
    if (m_PreloadedIndex >= 0 && m_CurrentIndex + step == m_PreloadedIndex) {
        slide = m_pPreloadedSlide;
        m_pPreloadedSlide = nullptr;
        m_PreloadedIndex = -1;
        return slide;
    }
    loader.LoadSlide(GetContext(), index, slide);
    return slide;
}

bool SlideShowScreen::SelectSlide(int step)
{
    // A slide that cannot be built is passed over; the one shown stays until another exists.
    for (int offset = step;; offset += step) {
        impl::SlideScreenLoader * loader = nullptr;
        unsigned index = 0;
        if (!FindSlide(offset, loader, index)) {
            return false;
        }
        const ScreenRefCounterPtr<Screen> slide = TakeSlide(offset, *loader, index);
        if (slide) {
            ShowSlide(offset, *loader, *slide);
            return true;
        }
        if (step == 0) {
            return false;
        }
    }
}

void SlideShowScreen::ShowSlide(int step, impl::SlideScreenLoader & loader, Screen & slide)
{
    // This must be read before m_CurrentIndex moves; step is relative to the old index.
    const bool first = m_CurrentIndex < 0;
    const ScreenRefCounterPtr<Screen> old = m_pCurrentSlide;
    m_CurrentIndex += step;
    m_pCurrentSlide = &slide;
    m_pCurrentLoader = &loader;
    float duration = 0.0f;
    if (old) {
        const TransitionInfo close = GetSlideTransition(*old, first, false);
        m_pTransition->CloseScreen(&close, nullptr);
        duration += close.GetDuration();
    }
    const TransitionInfo open = GetSlideTransition(slide, first, true);
    m_pTransition->ShowScreen(slide, &open, nullptr);
    // The countdown covers both transitions, so the slide stays its full time once they end.
    // Example: speed 5, close 0.5 and open 1 give 6.5.
    m_Countdown = m_Speed + duration + open.GetDuration();
}

void SlideShowScreen::RestartSlideShow()
{
    try {
        // Everything starts again from before the first slide, with new loaders.
        m_CurrentIndex = -1;
        m_PreloadedIndex = -1;
        m_pPreloadedSlide = nullptr;
        CreateSlideLoaders();
        Navigate(1);
    } catch (const Exception &) {
        // The exception wrote its log line; the loaders made so far stay.
    }
}

void SlideShowScreen::TimeOutNavigate(int step)
{
    if (m_Speed <= 0.0f) {
        return;
    }
    m_Countdown -= GetClock().GetTimeDelta();
    if (m_Countdown > 0.0f) {
        return;
    }
    // The countdown stays at or below 0 while the slide is unfinished, so the check repeats every
    // frame until the loader allows leaving.
    if (m_pCurrentSlide && m_pCurrentLoader && !m_pCurrentLoader->IsSlideFinished(*m_pCurrentSlide)) {
        return;
    }
    Navigate(step);
}

void SlideShowScreen::PreloadNextSlide()
{
    // Waits while a transition runs and loads each next slide only once.
    if (IsTransitionRunning() || m_CurrentIndex + 1 == m_PreloadedIndex) {
        return;
    }
    impl::SlideScreenLoader * loader = nullptr;
    unsigned index = 0;
    if (!FindSlide(1, loader, index)) {
        return;
    }
    m_PreloadedIndex = m_CurrentIndex + 1;
    loader->LoadSlide(GetContext(), index, m_pPreloadedSlide);
}

void SlideShowScreen::CalcScene()
{
    if (!m_Loaders.empty()) {
        TimeOutNavigate(1);
        PreloadNextSlide();
        m_pTransition->CalcScene();
    }
    TModalScreen::CalcScene();
    const float dt = GetClock().GetTimeDelta();
    for (const RefCounterPtr<TObject> & background : m_Backgrounds) {
        background->CalcScene(dt);
    }
}

void SlideShowScreen::RenderScene()
{
    StampZPosition();
    Renderer & renderer = GetRenderer();
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(&GetWorldProjection());
    const Color background = GetBackgroundColor();
    // NoColor skips the clear.
    if (!(background == Color::NoColor())) {
        renderer.ClearScene(background);
    }
    // The order is backgrounds, then slides, then the screen's remaining objects on top.
    for (const RefCounterPtr<TObject> & object : m_Backgrounds) {
        object->Render();
    }
    if (!m_Loaders.empty()) {
        m_pTransition->RenderScene();
    }
    GetObjects().Render();
    renderer.SetWorldProjection(previous.Get());
}

void SlideShowScreen::SetActive(bool active)
{
    TModalScreen::SetActive(active);
    m_pTransition->SetActive(active);
}

void SlideShowScreen::Recreate(ProgressInfo)
{
    const RefCounterPtr<SlideShowScreen> replacement(new SlideShowScreen(GetContext(), m_Path));
    HandleRecreate(replacement.Get());
}

void SlideShowScreen::HandleRecreate(Screen * replacement)
{
    auto * show = dynamic_cast<SlideShowScreen *>(replacement);
    if (show) {
        // The replacement keeps the style and speed but starts again from the first slide.
        show->SetSlideShowScreenStyle(m_Style);
        show->SetSlideSpeed(m_Speed);
        show->RestartSlideShow();
    }
    TModalScreen::HandleRecreate(replacement);
}

void SlideShowScreen::OnInitScreenLoop(bool continued)
{
    TModalScreen::OnInitScreenLoop(continued);
    // A continued loop keeps the slide it was showing.
    if (!continued) {
        RestartSlideShow();
    }
}

void SlideShowScreen::OnMouseButtonDown(MouseInput &, const MouseInputButtonEvent &)
{
    // Style bit 1 lets a mouse click or a touch advance the show.
    if (m_Style & 1u) {
        Navigate(1);
    }
}

void SlideShowScreen::OnTouchesBegan(TouchInput &, const std::vector<TouchInfo> &)
{
    if (m_Style & 1u) {
        Navigate(1);
    }
}

void SlideShowScreen::OnKeyDown(KeyboardInput &, e_Key key)
{
    // Escape always ends the show with Cancel, whatever the style.
    if (key == e_Key::Escape) {
        QuitScreenLoop(ModalResult(e_ModalResult::Cancel));
        return;
    }
    // F5 and Control never advance the show; with style bit 2 any other key does.
    if (key == e_Key::F5 || key == e_Key::Control) {
        return;
    }
    if (m_Style & 2u) {
        Navigate(1);
    }
}

} // namespace zyn
