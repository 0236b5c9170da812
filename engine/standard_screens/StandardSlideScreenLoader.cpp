/*
 * Builds the single slide as a TScreen from the stored node and tells the show when the slide may
 * be left: not while any TVideo in it is playing.
 */
#include "engine/standard_screens/StandardSlideScreenLoader.h"

#include "engine/runtime/Exception.h"
#include "engine/screens/TScreen.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TVideo.h"

namespace zyn::impl {
namespace {

class TObjectPredicatePlaying : public TObjectPredicate {
public:
    bool Test(TObjectBase * object) const override
    {
        const auto * video = dynamic_cast<const TVideo *>(object);
        return video && video->GetVideo().IsPlaying();
    }
};

} // namespace

bool StandardSlideScreenLoader::LoadSlide(GameContext & context, unsigned, ScreenRefCounterPtr<Screen> & out)
{
    // Cleared first, so a build that throws leaves out empty.
    out = nullptr;
    try {
        out = new TScreen(context, ProgressInfo::NoProgress(), TScreenSettings(*m_pNode, e_TScreenType::Screen));
        return true;
    } catch (const Exception &) {
        // The exception wrote its log line; the show passes over the slide.
        return false;
    }
}

bool StandardSlideScreenLoader::IsSlideFinished(Screen & slide) const
{
    // A slide that is not a TScreen counts as finished.
    const auto * screen = dynamic_cast<const TScreen *>(&slide);
    RefCounterPtr<TObjectBase> playing;
    return !screen || !screen->GetObjects().GetObject(TObjectPredicatePlaying(), playing);
}

} // namespace zyn::impl
