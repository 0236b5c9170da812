/*
 * Looks up the tip's "Message" text object before driving its first frame as asked, then quits the
 * tip's loop and returns that object's text.
 */
#include "support/TipFrames.h"

#include "engine/graphics/fonts/Text.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/ui/TutorialPopup.h"

#include "support/ScreenSetup.h"

namespace zyn::test {

std::string EndTipInItsFirstFrame(TarnelCore::TutorialPopup & tip, e_TipFrame frame)
{
    RefCounterPtr<TText> message;
    tip.GetObjects().GetTypedObject("Message", message);
    // Unseen takes neither branch, so the loop quits before any frame.
    if (frame == e_TipFrame::Presented) {
        PresentFrameOf(tip);
    } else if (frame == e_TipFrame::ClosesTheGame) {
        CloseTheGameIn(tip);
    }
    tip.QuitScreenLoop();
    return message->GetText().GetText();
}

} // namespace zyn::test
