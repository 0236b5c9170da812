#pragma once

#include "support/GameDataFolder.h"

#include <string>

namespace zyn::test {

// The colours of the trophy screens' test data, for screenshots.
constexpr const char * c_CollectedColour = "rgb(230,180,0)";
constexpr const char * c_NotCollectedColour = "rgb(110,110,110)";
constexpr const char * c_RoomBackground = "rgb(64,64,64)";
constexpr const char * c_IconFrameColour = "rgb(0,160,0)";

// The room's layout of the tests: 4 columns of 2 rows, 60 apart sideways and 100 downwards,
// from the "Icon" template at (100, 100); captions 42 below their icons, descriptions 4 below
// their captions (both 20 high); dots 30 apart; half a second a page; "Window" 80, 90, 330,
// 300.
constexpr const char * c_RoomLayout =
    "<ColumnsCount>4</ColumnsCount><RowsCount>2</RowsCount><XStep>60</XStep><YStep>100</YStep>"
    "<CaptionYOffset>42</CaptionYOffset><CapTextOffset>4</CapTextOffset><DotOffset>30</DotOffset>"
    "<PageSlideTime>0.5</PageSlideTime><Window>80, 90, 330, 300</Window>";

struct TrophyScreenOptions {
    // Trophies "T0", "T1", ...; their titles read "A" and their descriptions "B".
    int trophies = 20;
    // Inside the room's "Properties".
    std::string roomProperties = c_RoomLayout;
    // Inside the icon popup's "Properties" ("<ShowTime>1</ShowTime>").
    std::string iconProperties;
    // Inside the award popup's "Properties" ("<Timing>1,2,3</Timing>").
    std::string awardProperties;
    // The animation names of the award popup's "Sample/Trophy".
    std::string sampleKeys = "<OpenAnimation>Open</OpenAnimation><ShowAnimation>Show</ShowAnimation>";
    bool withHowToClose = true;
};

// The name of trophy i of the data.
std::string TrophyId(int index);

// The room "TrophyRoom" of the screens' settings (a full window of c_RoomBackground; templates
// at (100, 100); an empty "IconsInsertPos"; "Numbers" at (10, 10); "Left" at (200, 400),
// "Right" at (400, 400), "Dot" at (300, 400), "ActiveDot"; a button "Close") with the
// given "Properties". Its "Icon" names gfx/trophies_d.
std::string TrophyRoomXml(const std::string & properties = c_RoomLayout);
// The project texts "Trophies" of the first trophies: titles "A", descriptions "B".
std::string TrophyTextsXml(int trophies);
// The room's own pictures, drawn by ImageMagick: the atlases gfx/trophies_d and gfx/trophies_a,
// each holding, for every trophy, the sprite id + "_a" (40 x 40 of c_CollectedColour) and
// id + "_d" (of c_NotCollectedColour), and the buttons gfx/buttons/left, right and close. Its
// dots gfx/dot and gfx/activedot are not among them.
void WriteTrophyRoomPictures(const GameDataFolder & data, int trophies);

// Writes, in English, the trophies, the icon popup "project/Popups/TrophyIcon" (at (100, 100),
// a frame of c_IconFrameColour 60 x 60 at (10, 10) inside it and the icon placeholder at
// (20, 20)), the award popup "project/Popups/GameAward" (texts "Caption", "AwardName" and the
// hidden "HowToClose" at alpha 0, the particles "NewTrophy", the icon placeholder
// "Sample/Trophy"), the room "framework/Screens/TrophyRoom" of TrophyRoomXml with its pictures
// and dots of 16 x 16, the animations "Open" and "Show" of "development/Screens/MatchAnimations"
// (one second each, a slide by 100 sideways) and the fixed font. The room's "Icon" names
// gfx/trophies_d, the popups gfx/trophies_a.
void WriteTrophyScreenData(const GameDataFolder & data, const TrophyScreenOptions & options = TrophyScreenOptions());

} // namespace zyn::test
