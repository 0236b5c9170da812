#pragma once

#include "engine/resources/Locale.h"
#include "engine/runtime/EventSource.h"
#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"
#include "game/search/HOBinding.h"
#include "game/search/HOCollectorEventSink.h"
#include "game/search/HOPanelEventSink.h"

#include <set>
#include <string>

namespace zyn {
class CapableGraphic;
class Screen;
class TImage;
class TPanel;
class TSound;
class TText;
}

namespace TarnelCore {

class HOCollector;
class SearchPoolHOCollector;
class UIBindingFactory;

// Shows the player what to look for: as many entries of the running list task as it has
// room for. The shown entries are the active ones; a done entry is struck or faded and the
// next waiting one comes in. When everything is shown done the panel reports itself
// completed. The panel is built from "project/Screens/GameUI/HOModi/TPanel/" + its kind.
class HOPanel : public virtual zyn::RefCounter,
                public zyn::EventSourceT<HOPanelEventSink>,
                public HOCollectorEventSink,
                public zyn::LocaleEventSink,
                public HOBinding {
public:
    ~HOPanel() override;
    HOPanel(const HOPanel &) = delete;
    HOPanel & operator=(const HOPanel &) = delete;

    // Rebuilds the shown entries from the collector's items; null empties the panel.
    void SetCollector(HOCollector * collector);
    HOCollector * GetCollector() const { return m_pCollector.Get(); }
    // Whether the panel's search runs: a collector with something still to find.
    bool IsSearching() const;
    // What makes the effects that activated objects carry; not owned, may be null.
    void SetBindingMaker(UIBindingFactory * maker) { m_pBindingMaker = maker; }
    // Nothing while the panel or its parent is disabled.
    void Update(float dt);
    virtual void Render() {}
    // The task type whose collector the panel shows: 0 word list, 2 picture list.
    virtual int GetTaskType() const = 0;
    // Where the first entry is shown.
    virtual void CreateItemBinding(zyn::RefCounterPtr<PositionBinding> & binding) const = 0;
    virtual bool IsCompleted() const { return m_Completed; }
    // The listeners could not take the completion now: the panel tells them again at its
    // next update, while the collector stays the same.
    void RepeatCompletion() { m_CompletionRepeated = true; }
    virtual bool IsItemPanel() const { return false; }
    // Found of total objects, "" while there are none.
    virtual void GetCounterText(std::string & text) const;

    zyn::TPanel & GetPanel() const { return *m_pPanel; }
    void MakeEffect(zyn::RefCounterPtr<zyn::RefCounter> & effect, PositionBinding * binding) override;
    void OnLanguageChange(zyn::Locale & /*locale*/, bool /*temporary*/) override {}

protected:
    HOPanel(zyn::Screen & screen, const std::string & node, zyn::ProgressInfo progress);

    virtual void UpdateItems(float dt) = 0;
    virtual void OnCollectorChanged() = 0;

    // Null for no collector, or one that is no list collector.
    SearchPoolHOCollector * GetListCollector() const { return m_pListCollector; }
    // The counts of the counter, set from the collector's list objects.
    void CountListObjects();
    // The collector's object has vanished.
    void CountCollected() { --m_Remaining; }
    // Once per collector: the done sound and the completion event.
    void ReportCompleted();
    // The panel's optional sound of that name; null when missing.
    zyn::RefCounterPtr<zyn::TSound> FindSound(const std::string & name) const;
    static void PlaySound(zyn::TSound * sound, bool onlyWhenActive);
    // The graphics whose alpha the panels fade: term 0 is written, the combined value read.
    static zyn::CapableGraphic & GraphicOf(const zyn::TText & text);
    static zyn::CapableGraphic & GraphicOf(const zyn::TImage & image);
    static float GetAlpha(const zyn::CapableGraphic & graphic);
    static void SetAlpha(zyn::CapableGraphic & graphic, float alpha);
    // Moves the alpha toward limit by step; true once it is there.
    static bool FadeToward(zyn::CapableGraphic & graphic, float step, float limit);
    float GetFadeSpeed() const { return m_FadeSpeed; }
    void SetFadeSpeed(float speed) { m_FadeSpeed = speed; }

    // Items waiting for room, smallest first.
    std::set<int> m_Pending;

private:
    zyn::RefCounterPtr<zyn::TPanel> m_pPanel;
    zyn::RefCounterPtr<zyn::TSound> m_pSoundStart;
    zyn::RefCounterPtr<zyn::TSound> m_pSoundDone;
    bool m_Completed = false;
    bool m_CompletionRepeated = false;
    UIBindingFactory * m_pBindingMaker = nullptr;
    zyn::RefCounterPtr<HOCollector> m_pCollector;
    SearchPoolHOCollector * m_pListCollector = nullptr;
    int m_Total = 0;
    int m_Remaining = 0;
    float m_FadeSpeed = 1.0f;
};

} // namespace TarnelCore
