/*
 * Tests a text input popup built from a description that test support writes into a standard
 * screen data folder. The fixture sets up a 640x480 screen context, and Caption reads the popup's
 * "Caption" TText back through its object list. The tests check that both described objects must
 * exist and that only an opening transition clears the input. They also check that a caption set
 * by the caller outlives localized updates and recreation.
 */
#include "engine/graphics/fonts/Text.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/standard_screens/TextInputPopup.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"

#include "support/ScreenSetup.h"
#include "support/TextInputPopupData.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using ::testing::StartsWith;

class TextInputPopupTest : public ::testing::Test {
protected:
    TextInputPopupTest() { test::WriteTextInputPopup(game); }

    static std::string Caption(const TextInputPopup & popup)
    {
        RefCounterPtr<TText> caption;
        popup.GetObjects().GetTypedObject("Caption", caption);
        return caption->GetText().GetText();
    }

    test::StandardScreenData game;
    test::ScreenSetup setup{PointT<int>(640, 480)};
};

TEST_F(TextInputPopupTest, BothObjectsAreRequired)
{
    // Each pass writes a fresh folder in which one object's tags are renamed to Other, and expects
    // building the popup to throw the not-found message that names that object.
    for (const char * object : {"Caption", "Edit"}) {
        test::StandardScreenData data;
        test::WriteTextInputPopup(data);
        data.Edit("xml/project.xml", std::string("<") + object + ">", "<Other>");
        data.Edit("xml/project.xml", std::string("</") + object + ">", "</Other>");
        EXPECT_THAT(test::ThrownMessage([&] { TextInputPopup(*setup.context, ProgressInfo::NoProgress()); }),
            StartsWith(std::string("T-object was not found: check the object name and type. ObjectName = ") + object))
            << object;
    }
}

// Text given before the popup opens is gone once it has opened; a closing transition keeps it.
TEST_F(TextInputPopupTest, TheFieldIsEmptiedWhenThePopupHasOpened)
{
    const RefCounterPtr<TextInputPopup> popup(new TextInputPopup(*setup.context, ProgressInfo::NoProgress()));
    popup->SetInput("stale");
    EXPECT_EQ(popup->GetInput(), "stale");
    // A closing transition over the popup leaves the stale input in place; only the opening one
    // below empties it.
    const RefCounterPtr<ScreenTransition> closing(new ScreenTransition(*popup, false));
    popup->TransitionOver(*closing);
    EXPECT_EQ(popup->GetInput(), "stale");
    const RefCounterPtr<ScreenTransition> opening(new ScreenTransition(*popup, true));
    popup->TransitionOver(*opening);
    EXPECT_EQ(popup->GetInput(), "");
}

// The caption is the caller's: a language change does not replace it, and a rebuilt popup
// shows it too.
TEST_F(TextInputPopupTest, TheCaptionSurvivesLanguageChangesAndRecreation)
{
    ScreenRefCounterPtr<TextInputPopup> popup(new TextInputPopup(*setup.context, ProgressInfo::NoProgress()));
    popup->SetCaption("Say the word");
    RefCounterPtr<TText> caption;
    popup->GetObjects().GetTypedObject("Caption", caption);
    // Updating the caption's localized resources, as a language change does, leaves the text set
    // by SetCaption.
    caption->UpdateLocalizedResources();
    EXPECT_EQ(Caption(*popup), "Say the word");
    TextInputPopup * before = popup.Get();
    // Recreate swaps in a new popup object behind the same pointer, and the new one shows the
    // caption too.
    popup->Recreate(ProgressInfo::NoProgress());
    EXPECT_NE(popup.Get(), before);
    EXPECT_EQ(Caption(*popup), "Say the word");
}

} // namespace
} // namespace zyn
