#include "game/ui/Remark.h"

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/BitmapFontDrawer.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/flow/GameState.h"
#include "game/ui/RemarkUIImpl.h"
#include "game/ui/RemarkWaitedOp.h"

#include "support/LogCapture.h"
#include "support/RemarkData.h"
#include "support/RemarkScene.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::RemarkText;

// The remarks, and after them a second block "Remarks" of the project texts, as a game maker
// appends one for a new place.
std::string Texts()
{
    return RemarkText("hello", "Hello there") + RemarkText("apple_singular", "One apple") +
           RemarkText("apple_plural", "Many apples") + RemarkText("count", "You have {coins} coins and {keys} keys") +
           RemarkText("empty", "") + "</Remarks><Remarks>" + RemarkText("kitchen_hello", "Welcome to the kitchen");
}

class RemarkTest : public ::testing::Test {
protected:
    // Shows the remark line unlocked, not blocking, at priority 0.
    RefCounterPtr<RemarkWaitedOp> Show(Remark & remark, const std::string & remarkLine, bool locked = false,
                                       int priority = 0)
    {
        RefCounterPtr<RemarkWaitedOp> waitedOp;
        ShowRemark(remark, remarkLine, waitedOp, false, locked, priority);
        return waitedOp;
    }
    void Frame(Remark & remark, float dt)
    {
        scene.setup.AdvanceClocks(dt);
        remark.CalcScene(dt);
    }
    static RemarkMessageScreen * Bubble(const Remark & remark)
    {
        return static_cast<RemarkUIImpl &>(remark.GetUI()).GetShownBubble();
    }
    static zyn::TText & MessageOf(const RemarkMessageScreen & bubble)
    {
        RefCounterPtr<zyn::TText> text;
        bubble.GetObjects().GetTypedObject("Message", text);
        return *text;
    }
    static RefCounterPtr<zyn::TImage> FaceOf(const RemarkMessageScreen & bubble)
    {
        RefCounterPtr<zyn::TImage> face;
        bubble.GetObjects().FindTypedObject("Face", face);
        return face;
    }
    // A left press whose hit test found an object of the type.
    void PressOn(Remark & remark, const std::string & type) const
    {
        zyn::MouseHitTestInfo hit(zyn::PointT<int>(5, 5));
        hit.SetHitTest(zyn::ObjectZPosition{1, 1, 1}, "Thing", type);
        remark.OnMouseButtonDown(scene.setup.window->GetMouseInput(),
                                 zyn::MouseInputButtonEvent(zyn::e_MouseButton::Left, hit));
    }

    zyn::test::RemarkScene scene{Texts()};
};

// One piece: a bubble of the text, in the template's font, with the template's appear sound
// and no face; all four pieces: the face under the story folder, the named font and sound.
TEST_F(RemarkTest, TheRemarkLinesPiecesChooseFaceFontAndSound)
{
    const RefCounterPtr<Remark> remark = scene.MakeRemark();
    EXPECT_TRUE(Show(*remark, "hello"));
    EXPECT_EQ(Bubble(*remark), nullptr) << "nothing opens before the next frame";
    Frame(*remark, 0.02f);
    RemarkMessageScreen * bubble = Bubble(*remark);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(remark->GetUI().IsShowing());
    EXPECT_EQ(MessageOf(*bubble).GetText().GetText(), "Hello there");
    EXPECT_NE(MessageOf(*bubble).GetText().GetFontDrawer().GetFont().GetFontName().find("Fixed"), std::string::npos);
    EXPECT_EQ(bubble->GetMessage().sound, "remark_appear");
    EXPECT_FALSE(FaceOf(*bubble));

    EXPECT_TRUE(Show(*remark, " hello , face1 , gfx/fonts/Wide , ding "));
    Frame(*remark, 0.02f);
    bubble = Bubble(*remark);
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(FaceOf(*bubble));
    EXPECT_EQ(FaceOf(*bubble)->GetSource(), "gfx/project/game/story/face1");
    EXPECT_NE(MessageOf(*bubble).GetText().GetFontDrawer().GetFont().GetFontName().find("Wide"), std::string::npos);
    EXPECT_EQ(bubble->GetMessage().sound, "ding");
}

// A font that cannot be loaded is logged and left out, as a missing face picture is by the
// picture loader: the line is said.
TEST_F(RemarkTest, AMissingFaceOrFontStillSaysTheLine)
{
    const RefCounterPtr<Remark> remark = scene.MakeRemark();
    zyn::test::LogCapture log;
    EXPECT_TRUE(Show(*remark, "hello,nobody,gfx/fonts/None"));
    EXPECT_NO_THROW(Frame(*remark, 0.02f));
    RemarkMessageScreen * bubble = Bubble(*remark);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(MessageOf(*bubble).GetText().GetText(), "Hello there");
    EXPECT_NE(MessageOf(*bubble).GetText().GetFontDrawer().GetFont().GetFontName().find("Fixed"), std::string::npos);
    bool fontLogged = false;
    for (const auto & record : log.Records()) {
        fontLogged |= record.first == zyn::e_LogRecord::Error && record.second.find("gfx/fonts/None") != std::string::npos;
    }
    EXPECT_TRUE(fontLogged);
}

// Face pieces from scripts and saved games stay inside the story folder.
TEST_F(RemarkTest, OnlyFacesInsideTheStoryFolderAreShown)
{
    const RefCounterPtr<Remark> remark = scene.MakeRecordedRemark();
    const struct {
        const char * remarkLine;
        const char * face;
    } cases[] = {
        {"hello,face1", "gfx/project/game/story/face1"},
        {"hello,sub/face1.png", "gfx/project/game/story/sub/face1.png"},
        {"hello,", ""},
        {"hello, ,font", ""},
        {"hello,../../xml/project", ""},
        {"hello,a\\b", ""},
        {"hello,c:face1", ""},
        {"hello,/etc/passwd", ""},
    };
    for (const auto & c : cases) {
        scene.recording->shown.clear();
        Show(*remark, c.remarkLine);
        ASSERT_EQ(scene.recording->shown.size(), 1u) << c.remarkLine;
        EXPECT_EQ(scene.recording->shown[0].face, c.face) << c.remarkLine;
    }
}

// Macros of the id pick the singular for the state value 1 and the plural otherwise;
// macros of the text take their state value, or stay as written without one. An empty text
// shows nothing and gives no waited operation; a missing one shows as missing.
TEST_F(RemarkTest, MacrosChooseTheFormAndFillTheText)
{
    const RefCounterPtr<Remark> remark = scene.MakeRecordedRemark();
    GameState & state = scene.State();
    const struct {
        const char * count;
        const char * text;
    } forms[] = {{"1", "One apple"}, {"3", "Many apples"}, {"", "Many apples"}, {"one", "Many apples"}};
    for (const auto & form : forms) {
        state.SetStateValue("n", form.count);
        Show(*remark, "apple_{n},face1");
        EXPECT_EQ(scene.recording->LastText(), form.text) << "n = " << form.count;
        EXPECT_EQ(scene.recording->shown.back().face, "gfx/project/game/story/face1");
    }
    state.SetStateValue("coins", "40");
    Show(*remark, "count");
    EXPECT_EQ(scene.recording->LastText(), "You have 40 coins and {keys} keys");

    const std::size_t before = scene.recording->shown.size();
    EXPECT_FALSE(Show(*remark, "empty"));
    EXPECT_EQ(scene.recording->shown.size(), before);
    Show(*remark, "nowhere");
    EXPECT_EQ(scene.recording->LastText(), "?Remarks/nowhere?");
}

// The remarks of an appended block are said beside those of the first.
TEST_F(RemarkTest, ARemarkOfAnAppendedBlockIsSaid)
{
    const RefCounterPtr<Remark> remark = scene.MakeRecordedRemark();
    Show(*remark, "kitchen_hello");
    EXPECT_EQ(scene.recording->LastText(), "Welcome to the kitchen");
    Show(*remark, "hello");
    EXPECT_EQ(scene.recording->LastText(), "Hello there");
}

// Over a locked remark of priority 1: an unlocked one of priority 1 is refused; a locked one
// of priority 1 and an unlocked one of priority 2 take its place.
TEST_F(RemarkTest, PriorityAndLockDecideWhetherARemarkReplacesTheShownOne)
{
    const struct {
        bool locked;
        int priority;
        bool shown;
    } cases[] = {{false, 1, false}, {true, 1, true}, {false, 2, true}, {false, 0, false}};
    for (const auto & c : cases) {
        const RefCounterPtr<Remark> remark = scene.MakeRecordedRemark();
        ASSERT_TRUE(Show(*remark, "hello", true, 1));
        const RefCounterPtr<RemarkWaitedOp> waitedOp = Show(*remark, "count", c.locked, c.priority);
        EXPECT_EQ(static_cast<bool>(waitedOp), c.shown) << c.locked << " " << c.priority;
        EXPECT_EQ(scene.recording->LastText() != "Hello there", c.shown) << c.locked << " " << c.priority;
        remark->Close();
        // Once closed, anything may show.
        EXPECT_TRUE(Show(*remark, "hello", false, 0));
        remark->Close();
    }
}

// The player dismisses a remark with a press after more than a quarter second, not on a
// button and not while it is locked; the close is signalled in the next frame, and the
// waited operation is done then.
TEST_F(RemarkTest, APressDismissesTheRemarkAfterAQuarterSecond)
{
    const RefCounterPtr<Remark> remark = scene.MakeRemark();
    const RefCounterPtr<RemarkWaitedOp> waitedOp = Show(*remark, "hello");
    ASSERT_TRUE(waitedOp);
    EXPECT_STREQ(waitedOp->GetName(), "remark");
    Frame(*remark, 0.1f);
    Frame(*remark, 0.1f);
    scene.ClickAt(zyn::PointT<int>(10, 10));
    Frame(*remark, 0.0f);
    EXPECT_TRUE(remark->GetUI().IsShowing()) << "a press at 0.2 s";
    EXPECT_FALSE(waitedOp->IsDone());

    Frame(*remark, 0.1f);
    PressOn(*remark, "TButton");
    Frame(*remark, 0.0f);
    EXPECT_TRUE(remark->GetUI().IsShowing()) << "a press on a button";

    scene.ClickAt(zyn::PointT<int>(10, 10));
    EXPECT_TRUE(remark->GetUI().IsShowing()) << "the close waits for the next frame";
    Frame(*remark, 0.0f);
    EXPECT_FALSE(remark->GetUI().IsShowing()) << "a press at 0.3 s";
    EXPECT_EQ(Bubble(*remark), nullptr);
    EXPECT_TRUE(waitedOp->IsDone());

    // Locked: no press closes it; a script's close does, at once.
    const RefCounterPtr<RemarkWaitedOp> locked = Show(*remark, "hello", true, 1);
    Frame(*remark, 1.0f);
    PressOn(*remark, "TText");
    Frame(*remark, 0.0f);
    EXPECT_TRUE(remark->GetUI().IsShowing());
    remark->Close();
    EXPECT_TRUE(locked->IsDone());
    EXPECT_FALSE(remark->IsLocked());
}

// A touch that begins off the buttons dismisses like a press; the waited operation of a
// replaced remark waits for the close of the one that replaced it.
TEST_F(RemarkTest, ATouchDismissesAndAReplacedRemarkWaitsForTheNextClose)
{
    const RefCounterPtr<Remark> remark = scene.MakeRemark();
    const RefCounterPtr<RemarkWaitedOp> first = Show(*remark, "hello");
    Frame(*remark, 0.1f);
    const RefCounterPtr<RemarkWaitedOp> second = Show(*remark, "count");
    Frame(*remark, 0.3f);
    EXPECT_FALSE(first->IsDone());
    EXPECT_EQ(MessageOf(*Bubble(*remark)).GetText().GetText(), "You have {coins} coins and {keys} keys");
    zyn::TouchInput & input = scene.setup.window->GetTouchInput();
    std::vector<zyn::TouchInfo> touches = {zyn::TouchInfo(zyn::PointT<int>(3, 3), zyn::e_TouchPhase::Moved),
                                           zyn::TouchInfo(zyn::PointT<int>(3, 3), zyn::e_TouchPhase::Began)};
    touches[1].GetHitTestInfo().SetHitTest(zyn::ObjectZPosition{1, 1, 1}, "Pause", "TButton");
    remark->OnTouchesBegan(input, touches);
    Frame(*remark, 0.0f);
    EXPECT_TRUE(remark->GetUI().IsShowing()) << "the beginning touch is on a button";
    touches[1] = zyn::TouchInfo(zyn::PointT<int>(3, 3), zyn::e_TouchPhase::Began);
    remark->OnTouchesBegan(input, touches);
    Frame(*remark, 0.0f);
    EXPECT_FALSE(remark->GetUI().IsShowing());
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
}

// A text asked to close in the frame it was given never shows; a reset drops the bubble
// at once; a hidden bubble stays open but draws nothing.
TEST_F(RemarkTest, TheUIShowsOnlyWhatIsStillWantedAtTheFrame)
{
    const RefCounterPtr<RemarkUIImpl> ui(new RemarkUIImpl(*scene.manager, zyn::ProgressInfo::NoProgress()));
    ui->ShowText("Hi", std::string(), std::string(), std::string());
    EXPECT_TRUE(ui->IsShowing());
    ui->RequestClose();
    ui->CalcScene(0.0f);
    EXPECT_EQ(ui->GetShownBubble(), nullptr);
    EXPECT_FALSE(ui->IsShowing());
    EXPECT_EQ(ui->GetRect(), zyn::RectT<float>(0.0f, 0.0f, 0.0f, 0.0f));

    ui->ShowText("Hi", std::string(), std::string(), std::string());
    ui->CalcScene(0.0f);
    ASSERT_NE(ui->GetShownBubble(), nullptr);
    EXPECT_TRUE(ui->IsShowing());
    EXPECT_GT(ui->GetRect().GetWidth(), 0.0f);
    ui->SetHidden(true);
    scene.setup.TakeDrawnColors();
    ui->GetShownBubble()->RenderScene();
    EXPECT_TRUE(scene.setup.TakeDrawnColors().empty());
    EXPECT_TRUE(ui->IsShowing());
    ui->Reset();
    EXPECT_FALSE(ui->IsShowing());
    EXPECT_EQ(ui->GetShownBubble(), nullptr);
}

} // namespace
} // namespace TarnelCore
