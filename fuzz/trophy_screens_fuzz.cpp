// Takes arbitrary bytes as the body of the trophy room's "Properties" and, after the first NUL
// byte, as the body of the award popup's "Properties", beside fixed descriptions, pictures and
// five trophies. The room slides through its pages and draws, the award popup runs frames of
// no time and of a quarter second. Whatever the layout says, every slide position and alpha
// must stay a number and the room must reach the page it slides to in its slide time.
#include "FuzzDataFolder.h"
#include "FuzzSupport.h"

#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/runtime/Exception.h"
#include "engine/screens/GameContext.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/GameAwardPopup.h"
#include "game/ui/TrophyRoomScreen.h"

#include "support/GameDataFolder.h"
#include "support/ScreenSetup.h"
#include "support/TestPictures.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace zyn;

// One text description (the fixed font, no word wrap, a 50 by 20 box) serves the room's four text
// objects and the popup's three, so only the two input parts vary between runs.
const char c_Text[] = "<Source>gfx/font</Source><WordWrap>0</WordWrap><Width>50</Width><Height>20</Height>";

using zyn::fuzz::Check;

// Builds an element by plain concatenation, e.g. Element("Dot", "x") gives "<Dot>x</Dot>". Nothing
// is escaped, so input bytes inside a body can close or open elements and reshape the surrounding
// document.
std::string Element(const std::string & name, const std::string & body)
{
    return "<" + name + ">" + body + "</" + name + ">";
}

// Writes the whole data folder that the screens read: pictures, atlas, font, and the two documents
// that hold the input parts. The trophy ids and atlas names must match for icons to be found.
void WriteData(const test::GameDataFolder & folder, const std::string & roomProperties,
               const std::string & awardProperties)
{
    std::string trophies;
    std::string atlas = "<TextureAtlas>";
    // Five trophies T0 to T4, each with an atlas cell for "_a" and "_d" at x = 8 * i. For example,
    // T3 gives "T3_a" and "T3_d" at x 24.
    for (int i = 0; i < 5; ++i) {
        const std::string id = "T" + std::to_string(i);
        trophies += "<" + id + "/>";
        for (const char * state : {"_a", "_d"}) {
            atlas += "<s n=\"" + id + state + "\" x=\"" + std::to_string(8 * i) + "\" y=\"0\" w=\"8\" h=\"8\"/>";
        }
    }
    // 40 by 8 pixels, so the five 8-pixel cells from x 0 to x 32 all lie inside the picture.
    folder.Write("gfx/icons.bmp", test::BmpBytes(*test::MakeFilled(40, 8, Color(200, 150, 0, 255))));
    folder.Write("gfx/icons_atlas.xml", atlas + "</TextureAtlas>");
    folder.Write("gfx/dot.bmp", test::BmpBytes(*test::MakeFilled(4, 4, Color(255, 255, 255, 255))));
    test::WriteFixedFont(folder, "gfx/font", test::PrintableAscii());
    const std::string icon = "<Source>gfx/icons</Source><Position>left 10, top 10</Position>";
    // The room's TObjects names (Icon, Dot, IconCaption, IconText, Numbers, IconsInsertPos) stay
    // fixed, so only the Properties body comes from the input.
    folder.Write("xml/framework.xml",
                 "<framework><Screens><TrophyRoom>" + Element("Properties", roomProperties) +
                     "<TObjects><TImage>" + Element("Icon", icon) + Element("Dot", "<Source>gfx/dot</Source>") +
                     "</TImage><TText>" + Element("IconCaption", c_Text) + Element("IconText", c_Text) +
                     Element("Numbers", c_Text) + Element("IconsInsertPos", c_Text) +
                     "</TText></TObjects></TrophyRoom></Screens></framework>");
    // The popup's sample trophy reuses the room's icon description, and its three text names are
    // the ones ExerciseAward looks up.
    folder.Write("xml/project.xml",
                 "<project>" + Element("Trophies", trophies) + "<Popups><GameAward>" +
                     Element("Properties", awardProperties) + "<Sample><Trophy>" + icon + "</Trophy></Sample><TObjects><TText>" +
                     Element("Caption", c_Text) + Element("AwardName", c_Text) + Element("HowToClose", c_Text) +
                     "</TText></TObjects></GameAward></Popups></project>");
}

// std::isfinite refuses NaN as well as both infinities, for the slide position and for each
// place's icon and caption alpha.
void CheckRoom(const TarnelCore::TrophyRoomScreen & room)
{
    Check(std::isfinite(room.GetSlidePosition()));
    for (const TarnelCore::TrophyRoomScreen::TrophyPlace & place : room.GetPlaces()) {
        Check(std::isfinite(place.Icon().GetSprite()->GetAlpha(e_ValueTerm::Combined)));
        Check(std::isfinite(place.caption->GetText().GetAlpha(e_ValueTerm::Combined)));
    }
}

void ExerciseRoom(test::ScreenSetup & setup, TarnelCore::TrophyList & trophies)
{
    const RefCounterPtr<TarnelCore::TrophyRoomScreen> room(
        new TarnelCore::TrophyRoomScreen(*setup.context, ProgressInfo::NoProgress(), trophies));
    room->SetActive(true);
    // Asks for the page whose number equals the page count. The loop below compares against
    // GetPage(), whichever page the room accepted.
    room->ChangePage(room->GetPageCount());
    // At most 64 frames of 0.25 s, 16 seconds in all. The loop stops as soon as the slide position
    // equals the page exactly.
    for (int frame = 0; frame < 64 && room->GetSlidePosition() != static_cast<float>(room->GetPage()); ++frame) {
        setup.AdvanceClocks(0.25f);
        room->CalcScene();
        CheckRoom(*room);
    }
    // Sixteen seconds of frames reach the page whenever a change takes less.
    if (room->GetLayout().pageSlideTime < 16.0f) {
        Check(room->GetSlidePosition() == static_cast<float>(room->GetPage()));
    }
    // Collects T1 with the room still open, then checks the room's values again.
    trophies.CollectTrophy("T1");
    CheckRoom(*room);
    // The room is drawn between BeginScene and EndScene of the recording renderer.
    setup.renderer->BeginScene();
    room->RenderScene();
    setup.renderer->EndScene();
}

void ExerciseAward(test::ScreenSetup & setup, const TarnelCore::TrophyList & trophies)
{
    // A project document that does not load leaves no trophy to award.
    if (trophies.GetTrophies().empty()) {
        return;
    }
    const RefCounterPtr<TarnelCore::GameAwardPopup> popup(
        new TarnelCore::GameAwardPopup(*setup.context, *trophies.GetTrophies().front()));
    popup->SetActive(true);
    // Frames in which no clock moves alternate with quarter-second frames, so the alpha check also
    // covers a zero elapsed time.
    for (const float dt : {0.0f, 0.25f, 0.0f, 0.25f}) {
        setup.AdvanceClocks(dt);
        popup->CalcScene();
        for (const char * name : {"Caption", "AwardName", "HowToClose"}) {
            RefCounterPtr<TText> text;
            // The three names are the TText entries written into the project's GameAward popup.
            popup->GetObjects().GetTypedObject(name, text);
            Check(std::isfinite(text->GetText().GetAlpha(e_ValueTerm::Term0)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    // Bytes before the first NUL become the room's properties. The rest after it is the award
    // popup's, e.g. "a\0b" gives "a" and "b".
    const std::string roomProperties = ::fuzz::TakePart(rest);
    test::GameDataFolder folder;
    WriteData(folder, roomProperties, rest);
    // An Exception from a refused layout or document ends the input quietly; only the Checks judge
    // a run.
    try {
        test::ScreenSetup setup;
        const RefCounterPtr<TarnelCore::TrophyList> trophies(new TarnelCore::TrophyList);
        ExerciseRoom(setup, *trophies);
        ExerciseAward(setup, *trophies);
    } catch (const Exception &) {
    }
    return 0;
}
