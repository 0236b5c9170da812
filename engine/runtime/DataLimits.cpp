/*
 * Holds one table of the bounds of the numbers in the game's data, each row naming a document
 * root, an element, words for the guide, whether the number is whole, its low and high bound, and
 * what its reader does with a number outside. Find picks the row for a root and element, Within
 * tests a value against it, and Used applies the row's outcome. ReadSaved joins these to read a
 * number back from a saved document. ShownFile and ShownKind turn a row into words for the player
 * or game maker. The table is built once on first use and never changes afterwards.
 */
#include "engine/runtime/DataLimits.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"

#include <algorithm>
#include <iterator>

namespace zyn {
namespace {

// What the readers do with a number outside its limits: most take it as it stands, so that
// data that worked before still plays the same; the log tells the game maker.
const char c_AsWritten[] = "it is used as written";
// The script limits: data cannot switch them off.
const char c_DefaultLimit[] = "the default limit is used";
// A particle effect file with a mistake has no emitters: its reader takes it whole or not.
const char c_Refused[] = "the file is refused";
// A fraction that its reader holds within its bounds, and a number that the game wrote and
// reads back: a damaged one costs the player no more than the part outside.
const char c_NearerBound[] = "the nearer bound is used";
// A font keeps the characters whose numbers read: a text shows the others as it shows a
// character that the font lacks.
const char c_CharacterLeftOut[] = "the character is left out, as one that the font lacks";

// The outcome of a time, a speed or a count that its reader needs above 0 (a fade of no time
// would never end, a marker of no size scales without bound): the default that it puts in
// place of 0 or less, a number above the limit being used as written like most.
std::string UsedForZeroOrLess(const char * used)
{
    // For example, UsedForZeroOrLess("100") gives "100 is used for 0 or less, a larger one as
    // written". The result becomes a row's outcome text, so Used treats such a row like any
    // outcome other than the nearer bound or as written.
    return std::string(used) + " is used for 0 or less, a larger one as written";
}

// The generous bounds that most keys share: they refuse only what plainly costs the game,
// a duration of hours, millions of frames, a size that stalls every frame.
constexpr double c_Seconds = 60;         // an effect, a fade, a slide, a wait
// 86400 is 24 × 60 × 60, the seconds of one day.
constexpr double c_LongSeconds = 86400;  // a task, a tool, a trophy's period: a day
constexpr double c_Size = 100000;        // a size or a place in units of the world
constexpr double c_Speed = 100000;       // units (or degrees) a second
constexpr double c_Frames = 10000;       // frames of a sprite or a timeline
constexpr double c_Count = 1000;         // objects, rows, entries
// One billion: prices and score parts stay far below the 32-bit limit that the saved counts use.
constexpr double c_Points = 1000000000;  // points, coins, prices
constexpr double c_Scale = 100;          // a scale or a zoom
constexpr double c_Degrees = 36000;      // an angle, turns of it allowed
// 2147483647 is the largest 32-bit signed value, so seconds played stay within what a 32-bit count
// can hold.
constexpr double c_LongestPlay = 2147483647; // seconds played: about 68 years
// The same largest 32-bit value that CountSum saturates at, so a saved coin balance or tool amount
// clamped here stays one that the counting code can hold.
constexpr double c_MostCoins = 2147483647;   // coins, amounts and scores the game counts in 32 bits
// 2^53: up to it every whole number converts to a double exactly, so a score read through
// SavedWholeOf keeps its value.
constexpr double c_MostScore = 9007199254740992; // a high score: every whole number a double holds
// 2^14 pixels. The bitmap font rows bound every advance, rectangle number and offset by this side,
// since no character can lie outside a picture that the game loads.
constexpr double c_PictureSide = 16384;  // pixels along a picture, the largest side loaded

// The file name of a document by its root element, as the guide names it.
struct ShownDocument {
    // Compared with a row's document field; "" stands for the rows of both settings documents.
    const char * root;
    // Already in the words shown to the reader, backticks included, so ShownFile returns it
    // unchanged.
    const char * shown;
};

// Looked up by ShownFile in order; a document that is missing here is shown as its own name in
// backticks.
const ShownDocument c_Documents[] = {
    {"", "every settings file"},
    {"framework", "`xml/framework.xml`"},
    {"project", "`xml/project.xml`"},
    {"Levels", "`xml/levels.xml`"},
    {"sfx", "`xml/sfx.xml`"},
    {"animations", "`xml/animations.xml`"},
    {DataLimits::c_TimelineDocument, "`xml/animations.xml` and the location settings"},
    {"Settings", "the location settings (`xml/locations/NAME_settings.xml`)"},
    {"Location", "the location descriptions (`xml/locations/NAME.xml`, `NAME_ext.xml`)"},
    {"TextureAtlas", "the sprite atlases (`NAME_atlas.xml`)"},
    {DataLimits::c_EffectDocument, "every particle effect file"},
    {DataLimits::c_SavedGame, "the player's saved game (`save1.dat`, `save2.dat`, `save3.dat`)"},
    {DataLimits::c_PlayerSettings, "the player's settings (`framework.dat`)"},
    {DataLimits::c_HighScores, "the high scores (`HighScores.dat`)"},
    {DataLimits::c_FontDocument, "every bitmap font description (`NAME.txt`)"},
};

// The roots of the settings documents, whose objects and screens a row of "" describes.
bool IsSettings(const std::string & root)
{
    // Only these two roots take the rows of "". Any other root, such as "Levels", matches only
    // rows that name it.
    return root == "framework" || root == "project";
}

// Rows are positional: the document, the element as its reader asks for it, the words for the
// guide, whole or number, the low bound, the high bound, the outcome, and aboveLow when given.
// Element names repeat between documents ("StartDelay" appears for the tools, the screen
// animations and the particle samples), so the document tells them apart.
std::vector<DataLimit> MakeLimits()
{
    // Named flags so that each row reads "whole" or "number" instead of a bare true or false in
    // the fourth place.
    const bool whole = true;
    const bool number = false;
    // Of a number that its reader needs above the low bound.
    const bool aboveLow = true;
    // Find returns the first matching row, so within the rows of "" an element name has to be
    // unique, and a settings root meets the rows of "" before its own.
    std::vector<DataLimit> limits = {
        // Every object, screen and popup of the settings documents.
        {"", "TObject Width", "`Width` of an object, screen or popup", number, 0, c_Size, c_AsWritten},
        {"", "TObject Height", "`Height` of an object, screen or popup", number, 0, c_Size, c_AsWritten},
        {"", "TObject Alpha", "`Alpha` of an object", number, 0, 1, c_AsWritten},
        {"", "TObject Size", "`Size` of an object (a passage's marker)", number, 0, c_Size,
         UsedForZeroOrLess("100"), aboveLow},
        {"", "TObject MaxScale", "`MaxScale` of an object", number, 0, c_Scale, c_AsWritten},
        {"", "TObject RotateAngle", "`RotateAngle` of a picture", number, -c_Degrees, c_Degrees, c_AsWritten},
        // The numbers of a place ("right -5, bottom 0"), each after its word, and of a point
        // of an object in fractions of its size ("0.5, 0.5", "right, bottom" is 1, 1).
        {"", "TObject Position", "each number of `Position` of an object", number, -c_Size, c_Size, c_AsWritten},
        {"", "TObject Translation", "each number of `Translation` of an object", number, -c_Size, c_Size,
         c_AsWritten},
        {"", "TObject CenterXY", "each number of `CenterXY` of a picture", number, -c_Size, c_Size, c_AsWritten},
        {"", "TObject Center", "each number of `Center` of an object (a fraction of its size)", number, -c_Scale,
         c_Scale, c_AsWritten},
        {"", "TObject ChangeCenter", "each number of `ChangeCenter` of an object (a fraction of its size)", number,
         -c_Scale, c_Scale, c_AsWritten},
        {"", "TObject RotationCenter", "each number of `RotationCenter` of a picture (a fraction of its size)",
         number, -c_Scale, c_Scale, c_AsWritten},
        {"", "TObject Scale", "each number of `Scale` of a picture (below 0: mirrored)", number, -c_Scale, c_Scale,
         c_AsWritten},
        {"", "TButton MouseOverPosition", "each number of `MouseOverPosition` of a button's `Caption`", number,
         -c_Size, c_Size, c_AsWritten},
        {"", "TButton PressedPosition", "each number of `PressedPosition` of a button's `Caption`", number, -c_Size,
         c_Size, c_AsWritten},
        {"", "TButton GrayedPosition", "each number of `GrayedPosition` of a button's `Caption`", number, -c_Size,
         c_Size, c_AsWritten},
        {"", "TCursor ClickPoint", "each number of `ClickPoint` of a cursor", number, -c_Size, c_Size, c_AsWritten},
        {"", "TObject Frames", "`Frames` of a picture", whole, 1, c_Frames, UsedForZeroOrLess("1")},
        {"", "TObject StartFrame", "`StartFrame` of a picture (from 1)", number, 1, c_Frames,
         "1 is used for less, a larger one as written"},
        {"", "TObject RotateSpeed", "`RotateSpeed` of an animated picture", number, -c_Speed, c_Speed, c_AsWritten},
        {"", "TObject AlphaSpeed", "`AlphaSpeed` of an animated picture", number, -c_Speed, c_Speed, c_AsWritten},
        {"", "TObject FrameRate", "`FrameRate` of an animated picture or a button", number, 0, c_Frames, c_AsWritten},
        {"", "TTiledImage MinTileSize", "`MinTileSize` of a tiled picture", whole, 1, 16384, c_AsWritten},
        {"", "TTiledImage MaxTileSize", "`MaxTileSize` of a tiled picture", whole, 1, 16384, c_AsWritten},
        {"", "TParticleEmitter SpeedMult", "`SpeedMult` of a particle emitter", number, 0, c_Scale, c_AsWritten},
        {"", "TParticleEmitter Scale", "`Scale` of a particle emitter", number, 0, c_Scale, c_AsWritten},
        {"", "TParticleEmitter RestartNotAliveDelay", "`RestartNotAliveDelay` of a particle emitter", number, 0,
         c_Seconds, c_AsWritten},
        {"", "TParticleEmitter TravelPath", "each number of `TravelPath` of a particle emitter", number, -c_Size,
         c_Size, c_AsWritten},
        {"", "TParticleEmitter TravelSpeed", "`TravelSpeed` of a particle emitter", number, 0, c_Speed, c_AsWritten},
        {"", "TParticleEmitter Direction", "`Direction` of a particle emitter", number, -c_Degrees, c_Degrees,
         c_AsWritten},
        {"", "TParticleEmitter FrenzyLevel", "`FrenzyLevel` of a particle emitter", whole, 0, c_Count, c_AsWritten},
        {"", "TParticleEmitter StartDelay", "each number of `StartDelay` of a particle emitter", number, 0, c_Seconds,
         c_AsWritten},
        {"", "TParticleEmitter RestartPeriod", "each number of `RestartPeriod` of a particle emitter", number, 0,
         c_Seconds, c_AsWritten},
        {"", "TParticleEmitter MinStartDelay", "`MinStartDelay` under `Properties` of an advice's particle emitter",
         number, 0, c_Seconds, c_AsWritten},
        {"", "TParticleEmitter MaxStartDelay", "`MaxStartDelay` under `Properties` of an advice's particle emitter",
         number, 0, c_Seconds, c_AsWritten},
        {"", "TSpriteAni LoopDelay", "each number of `LoopDelay` of an animated picture", number, 0, c_Seconds,
         c_AsWritten},
        {"", "TText HOffset", "`HOffset` of a text", number, -c_Size, c_Size, c_AsWritten},
        {"", "TText VOffset", "`VOffset` of a text", number, -c_Size, c_Size, c_AsWritten},
        {"", "TCheckBox MusicFadeTime", "`MusicFadeTime` of a check box", number, 0, c_Seconds, c_AsWritten},
        {"", "TVideo Width", "`Width` of a video", whole, 0, c_Size, c_AsWritten},
        {"", "TVideo Height", "`Height` of a video", whole, 0, c_Size, c_AsWritten},
        {"", "TVideo AudioVolume", "`AudioVolume` of a video (-1: the music's)", number, -1, 1, c_AsWritten},
        {"", "TPanel Offset", "`Offset` of a panel's `Samples`", number, -c_Size, c_Size, c_AsWritten},
        {"", "Tooltip ShowDelay", "`ShowDelay` of a tooltip", number, 0, c_Seconds, c_AsWritten},
        {"", "Tooltip FadeInTime", "`FadeInTime` of a tooltip", number, 0, c_Seconds, c_AsWritten},
        {"", "TScrollPanel ScrollSpeed", "`ScrollSpeed` of a scroll panel", number, -c_Speed, c_Speed, c_AsWritten},
        {"", "TScrollPanel ObjectsAutoOffset", "`ObjectsAutoOffset` of a scroll panel", number, -c_Size, c_Size,
         c_AsWritten},
        {"", "TFlyingText FlySpeed", "each number of `FlySpeed` of a flying text", number, -c_Speed, c_Speed,
         c_AsWritten},
        {"", "TFlyingText FadeSpeed", "`FadeSpeed` of a flying text", number, 0, c_Speed, c_AsWritten},
        {"", "TButton LongPress", "`LongPress` of the buttons", number, 0, c_Seconds, c_AsWritten},
        // The screens and popups of the settings documents.
        {"", "Duration", "`Duration` of a `Transition`", number, 0, c_Seconds, c_AsWritten},
        {"", "Speed", "`Speed` of a slide show", number, 0, c_Seconds, c_AsWritten},
        {"", "OffsetImage", "`OffsetImage` of a message", number, -c_Size, c_Size, c_AsWritten},
        {"", "OffsetButton", "`OffsetButton` of a message", number, -c_Size, c_Size, c_AsWritten},
        {"", "OffsetBottom", "`OffsetBottom` of a message", number, -c_Size, c_Size, c_AsWritten},
        {"", "DistanceButton", "`DistanceButton` of a message", number, -c_Size, c_Size, c_AsWritten},
        {"", "EntriesCount", "`EntriesCount` of a list", whole, 1, c_Count, UsedForZeroOrLess("1")},
        {"", "OffsetEntries", "`OffsetEntries` of a list", number, 0, c_Size, UsedForZeroOrLess("30"), aboveLow},
        {"", "MaximumProfileNumber", "`MaximumProfileNumber`", whole, 1, c_Count, c_AsWritten},
        {"", "TableSize", "`TableSize` of the high scores", whole, 1, c_Count,
         "1000 is used below 0 and above 1000, 0 as written"},
        {"", "OffsetPositions", "`OffsetPositions` of the high scores", number, -c_Size, c_Size, c_AsWritten},
        {"", "OffsetNames", "`OffsetNames` of the high scores", number, -c_Size, c_Size, c_AsWritten},
        {"", "OffsetPoints", "`OffsetPoints` of the high scores", number, -c_Size, c_Size, c_AsWritten},
        {"", "LogoSlideSpeed", "`LogoSlideSpeed` of the credits", number, 0, c_Speed, c_AsWritten},
        {"", "LogoSlidingFadeRatio", "`LogoSlidingFadeRatio` of the credits", number, 0, 0.99, c_NearerBound},
        {"", "ColumnsCount", "`ColumnsCount` of a page", whole, 1, c_Count, UsedForZeroOrLess("1")},
        {"", "RowsCount", "`RowsCount` of a page or of the tools shop", whole, 1, c_Count, UsedForZeroOrLess("1")},
        {"", "XStep", "`XStep` of a page", number, 0, c_Size, UsedForZeroOrLess("100"), aboveLow},
        {"", "YStep", "`YStep` of a page", number, -c_Size, c_Size, c_AsWritten},
        {"", "CaptionYOffset", "`CaptionYOffset` of the trophy room", number, -c_Size, c_Size, c_AsWritten},
        {"", "CapTextOffset", "`CapTextOffset` of the trophy room", number, -c_Size, c_Size, c_AsWritten},
        {"", "DotOffset", "`DotOffset` of a page", number, -c_Size, c_Size, c_AsWritten},
        {"", "PageSlideTime", "`PageSlideTime` of a page", number, 0, c_Seconds, UsedForZeroOrLess("0.5"),
         aboveLow},
        {"", "SliderSlideTime", "`SliderSlideTime` of the levels", number, 0, c_Seconds, UsedForZeroOrLess("0.5"),
         aboveLow},
        {"", "NotCollectedAlpha", "`NotCollectedAlpha` of the trophy room", number, 0, 1, c_NearerBound},
        {"", "StarStep", "`StarStep` of the levels", number, -c_Size, c_Size, c_AsWritten},
        {"", "TutorialPause", "`TutorialPause` of the levels", number, 0, c_LongSeconds, c_AsWritten},
        {"", "PauseFadeDuration", "`PauseFadeDuration` of the game's interface", number, 0, c_Seconds, c_AsWritten},
        {"", "PauseFadeTransparensy", "`PauseFadeTransparensy` of the game's interface", number, 0, 1, c_AsWritten},
        {"", "StrikeAnimationTime", "`StrikeAnimationTime` of the word list", number, 0, c_Seconds,
         UsedForZeroOrLess("2"), aboveLow},
        {"", "StrikeExtraWidth", "`StrikeExtraWidth` of the word list", number, -c_Size, c_Size, c_AsWritten},
        {"", "StrikeFadeLevel", "`StrikeFadeLevel` of the word list", number, 0, 1, c_AsWritten},
        {"", "FadeTime", "`FadeTime` of a list of the search", number, 0, c_Seconds, UsedForZeroOrLess("1"),
         aboveLow},
        {"", "ThumbnailSize", "each number of `ThumbnailSize` of the picture list", number, 0, c_Size,
         "64, 64 is used for 0 or less, a larger one as written", aboveLow},
        {"", "ThumbnailMinIndent", "`ThumbnailMinIndent` of the picture list", number, 0, c_Size,
         "0 is used below 0, a larger one as written"},
        {"", "SlideSpeed", "`SlideSpeed` of the picture list", number, 0, c_Speed, UsedForZeroOrLess("50"),
         aboveLow},
        {"", "LowFrameRateThreshold", "`LowFrameRateThreshold` of the location", number, 0, 1000, c_AsWritten},
        {"", "LowFrameRateMinTime", "`LowFrameRateMinTime` of the location", number, 0, c_LongSeconds, c_AsWritten},
        {"", "BoxDistance", "`BoxDistance` of the boxes", number, -c_Size, c_Size, c_AsWritten},
        {"", "DotsDistance", "`DotsDistance` of the boxes", number, -c_Size, c_Size, c_AsWritten},
        {"", "BoxSlideTime", "`BoxSlideTime` of the boxes", number, 0, c_Seconds, c_AsWritten},
        {"", "InactiveAlpha", "`InactiveAlpha` of the boxes", number, 0, 1, c_AsWritten},
        {"", "LockFadeTime", "`LockFadeTime` of the boxes", number, 0, c_Seconds, c_AsWritten},
        {"", "UpgradeFadeTime", "`UpgradeFadeTime` of the boxes", number, 0, c_Seconds, c_AsWritten},
        {"", "TimeForBonusCountDown", "`TimeForBonusCountDown` of the level's end", number, 0, c_Seconds,
         c_AsWritten},
        {"", "ToolsOffsetX", "`ToolsOffsetX` of the tools shop", number, -c_Size, c_Size, c_AsWritten},
        {"", "ToolsCount", "`ToolsCount` of the tools shop", whole, 1, c_Count, c_AsWritten},
        {"", "FadeSpeed", "`FadeSpeed` of the tools shop", number, 0, c_Speed, c_AsWritten},
        {"", "ShowTime", "`ShowTime` of a trophy's icon", number, 0, c_Seconds, c_AsWritten},
        {"", "TextFadeDuration", "`TextFadeDuration` of a trophy's award", number, 0, c_Seconds, c_AsWritten},
        // Sizes that their readers refuse outside the limits, keeping their defaults.
        {"", "Width", "`Width` of `GameWorld` or of a screen's `WorldProjection`", number, 1, c_Size, c_ValueNotRead},
        {"", "Height", "`Height` of `GameWorld` or of a screen's `WorldProjection`", number, 1, c_Size,
         c_ValueNotRead},
        {"", "MaxViewToWindowSizeDifX", "`MaxViewToWindowSizeDifX` of a world", number, 0, c_Size, c_AsWritten},
        {"", "MaxViewToWindowSizeDifY", "`MaxViewToWindowSizeDifY` of a world", number, 0, c_Size, c_AsWritten},
        // The engine's settings.
        {"framework", "ColorBits", "`ColorBits` of the window", whole, 1, 64, c_AsWritten},
        {"framework", "FixedModes", "each number of `FixedModes` (a mode below 320x240 is not read)", whole, 1,
         16384, c_AsWritten},
        {"framework", "RangeX", "each number of `RangeX` of `Resolutions`", whole, 1, 16384, c_AsWritten},
        {"framework", "RangeY", "each number of `RangeY` of `Resolutions`", whole, 1, 16384, c_AsWritten},
        {"framework", "AccelerometerUpdateInterval", "`AccelerometerUpdateInterval`", number, 0, c_Seconds,
         c_AsWritten},
        {"framework", "DisplayTime", "`DisplayTime` of `ConfirmVideoMode`", number, 0, c_LongSeconds, c_AsWritten},
        {"framework", "UseMoments", "`UseMoments` of `Date` (minutes)", number, 0, 525600, c_AsWritten},
        {"framework", "UseMinutes", "`UseMinutes` of `Date` (minutes)", number, 0, 525600, c_AsWritten},
        {"framework", "UseHours", "`UseHours` of `Date` (minutes)", number, 0, 525600, c_AsWritten},
        {"framework", "Transparency", "`Transparency` of `PauseShade`", number, 0, 1, c_AsWritten},
        {"framework", "ShowDuration", "`ShowDuration` of `PauseShade`", number, 0, c_Seconds, c_AsWritten},
        {"framework", "RemoveDuration", "`RemoveDuration` of `PauseShade`", number, 0, c_Seconds, c_AsWritten},
        // The game's settings.
        {"project", "ObjectFadeDuration", "`ObjectFadeDuration`", number, 0, c_Seconds, c_AsWritten},
        {"project", "CloseupShadeAlpha", "`CloseupShadeAlpha`", number, 0, 1, c_NearerBound},
        {"project", "Saturation", "`Saturation` of `FlashlightNight`", number, 0, 1, c_AsWritten},
        {"project", "InflateScale", "`InflateScale` of `SearchObjectVanish`", number, 0, c_Scale, c_AsWritten},
        {"project", "DeflateScale", "`DeflateScale` of `SearchObjectVanish`", number, 0, c_Scale, c_AsWritten},
        {"project", "InflateTime", "`InflateTime` of `SearchObjectVanish`", number, 0, c_Seconds, c_AsWritten},
        {"project", "DeflateTime", "`DeflateTime` of `SearchObjectVanish`", number, 0, c_Seconds, c_AsWritten},
        {"project", "InflateRotationSpeed", "`InflateRotationSpeed` of `SearchObjectVanish`", number, -c_Speed,
         c_Speed, c_AsWritten},
        {"project", "DeflateRotationSpeed", "`DeflateRotationSpeed` of `SearchObjectVanish`", number, -c_Speed,
         c_Speed, c_AsWritten},
        {"project", "TrailSpeed", "`TrailSpeed` of `SearchObjectVanish`", number, 0, c_Speed, c_AsWritten},
        {"project", "DefaultFadeDuration", "`DefaultFadeDuration` of `LocationFade`", number, 0, c_Seconds,
         c_AsWritten},
        {"project", "SlowScrollSpeed", "`SlowScrollSpeed` of `LocationAutoScroll`", number, 0, c_Speed,
         UsedForZeroOrLess("1"), aboveLow},
        {"project", "NormalScrollSpeed", "`NormalScrollSpeed` of `LocationAutoScroll`", number, 0, c_Speed,
         UsedForZeroOrLess("1"), aboveLow},
        {"project", "FastScrollSpeed", "`FastScrollSpeed` of `LocationAutoScroll`", number, 0, c_Speed,
         UsedForZeroOrLess("1"), aboveLow},
        {"project", "SlowZoomSpeed", "`SlowZoomSpeed` of `LocationZoom`", number, 0, c_Speed,
         UsedForZeroOrLess("1"), aboveLow},
        {"project", "NormalZoomSpeed", "`NormalZoomSpeed` of `LocationZoom`", number, 0, c_Speed,
         UsedForZeroOrLess("1"), aboveLow},
        {"project", "FastZoomSpeed", "`FastZoomSpeed` of `LocationZoom`", number, 0, c_Speed,
         UsedForZeroOrLess("1"), aboveLow},
        {"project", "StandardSize", "each number of `StandardSize`", number, 0, c_Size, c_AsWritten},
        {"project", "SideStripeSize", "each number of `SideStripeSize`", number, 0, c_Size, c_AsWritten},
        {"project", "MaxZoom", "`MaxZoom`", number, 1, c_Scale, c_AsWritten},
        {"project", "MinZoomLimit", "`MinZoomLimit`", number, 0, c_Scale, UsedForZeroOrLess("1"), aboveLow},
        {"project", "BackScrollSpeed", "`BackScrollSpeed`", number, 0, c_Speed, c_AsWritten},
        {"project", "DragZoomRatio{os}", "`DragZoomRatio` of `LocationParameters`", number, 0, c_Speed,
         UsedForZeroOrLess("0.005"), aboveLow},
        {"project", "DragZoomRatioOutDiv{os}", "`DragZoomRatioOutDiv` of `LocationParameters`", number, 0, c_Speed,
         UsedForZeroOrLess("10"), aboveLow},
        {"project", "PinchZoomRatio{os}", "`PinchZoomRatio` of `LocationParameters`", number, 0, c_Speed,
         UsedForZeroOrLess("`DragZoomRatio`"), aboveLow},
        {"project", "PinchZoomRatioOutDiv{os}", "`PinchZoomRatioOutDiv` of `LocationParameters`", number, 0, c_Speed,
         UsedForZeroOrLess("`DragZoomRatioOutDiv`"), aboveLow},
        {"project", "StartMaxDelay{os}", "`StartMaxDelay` of `KineticScroll`", number, 0, c_Seconds, c_AsWritten},
        {"project", "Deceleration{os}", "`Deceleration` of `KineticScroll`", number, 0, c_Speed, c_AsWritten},
        {"project", "SpeedDivider{os}", "`SpeedDivider` of `KineticScroll`", number, 0, c_Speed, c_AsWritten},
        {"project", "Expiration times", "each time of `LevelExpirationTime`", whole, 1, c_LongSeconds,
         UsedForZeroOrLess("60")},
        {"project", "Unlock cost", "a price of `BoxUnlockCost`", whole, 0, c_Points, c_AsWritten},
        {"project", "WrongClicksCount", "`WrongClicksCount`", whole, 1, c_Count, c_AsWritten},
        {"project", "TimeFrame", "`TimeFrame` of `ClickPenalty`", number, 0, c_Seconds, c_AsWritten},
        {"project", "PenaltyTime", "`PenaltyTime` of `ClickPenalty`", number, 0, c_Seconds, c_ValueNotRead},
        {"project", "DefaultSearchObjectsAmount", "each number of `DefaultSearchObjectsAmount`", whole, 1, c_Count,
         c_AsWritten},
        {"project", "CoinPoints", "`CoinPoints` of `ScoreFormula`", whole, 0, c_Points, c_AsWritten},
        {"project", "TimeLeftPoints", "`TimeLeftPoints` of `ScoreFormula`", whole, 0, c_Points, c_AsWritten},
        {"project", "ObjectPoints", "`ObjectPoints` of `ScoreFormula`", whole, 0, c_Points, c_AsWritten},
        {"project", "StarPoints", "each number of `StarPoints` of `ScoreFormula`", whole, 0, c_Points, c_AsWritten},
        {"project", "AchievementPoints", "`AchievementPoints` of `ScoreFormula`", whole, 0, c_Points, c_AsWritten},
        {"project", "Multiplier", "`Multiplier` of `ScoreMultiplicator`", number, 0, c_Count, c_AsWritten},
        {"project", "Objects", "`Objects` of `Frenzy`", whole, 1, c_Count, UsedForZeroOrLess("5")},
        {"project", "Frenzy TimeFrame", "`TimeFrame` of `Frenzy`", number, 0, c_Seconds, UsedForZeroOrLess("3"),
         aboveLow},
        {"project", "Frenzy Duration", "`Duration` of `Frenzy`", number, 0, c_Seconds, UsedForZeroOrLess("5"),
         aboveLow},
        {"project", "SpecialSearchTime", "`SpecialSearchTime`", number, 0, c_LongSeconds, UsedForZeroOrLess("10"),
         aboveLow},
        {"project", "SwipeMaxDuration", "`SwipeMaxDuration` of `Gestures`", number, 0, c_Seconds, c_AsWritten},
        {"project", "SwipeMinDistance", "`SwipeMinDistance` of `Gestures`", number, 0, c_Size, c_AsWritten},
        {"project", "SwipeMinAngle", "`SwipeMinAngle` of `Gestures`", number, 0, 360, c_AsWritten},
        {"project", "AutoSaveTime{os}", "`AutoSaveTime` of `GameParameters`", number, 0, c_LongSeconds, c_AsWritten},
        {"project", "ScriptInstructionLimit", "`ScriptInstructionLimit`", whole, 1, 2147483647, c_DefaultLimit},
        {"project", "ScriptMemoryLimit", "`ScriptMemoryLimit`", whole, 1, 2147483647, c_DefaultLimit},
        {"project", "DragDetectShift{os}", "`DragDetectShift` of `GameParameters`", whole, 0, c_Size, c_AsWritten},
        {"project", "TouchArea{os}", "`TouchArea` of `GameParameters`", whole, 1, c_Size,
         UsedForZeroOrLess("1")},
        {"project", "Cost", "`Cost` of a tool", whole, 0, c_Points, c_AsWritten},
        {"project", "InitialAmount", "`InitialAmount` of a tool", whole, 0, c_Points, c_AsWritten},
        {"project", "StartDelay", "`StartDelay` of a tool", number, 0, c_LongSeconds, c_AsWritten},
        {"project", "TimeLimit", "`TimeLimit` of a tool", number, 0, c_LongSeconds, c_AsWritten},
        {"project", "ShowObjectsCount", "`ShowObjectsCount` of a tool", whole, 0, c_Count,
         "0 is used for less, a larger one as written"},
        {"project", "RemoveObjectsCount", "`RemoveObjectsCount` of a tool", whole, 0, c_Count, c_AsWritten},
        {"project", "GrindZoom", "`GrindZoom` of `Cheats`", number, 0, c_Scale, c_AsWritten},
        {"project", "HOTime", "`HOTime` of a trophy", number, 0, c_LongSeconds, c_AsWritten},
        {"project", "HOCount", "`HOCount` of a trophy", whole, 1, c_Count, c_AsWritten},
        {"project", "HOPeriod", "`HOPeriod` of a trophy", number, 0, c_LongSeconds, c_AsWritten},
        {"project", "PlayStartHour", "`PlayStartHour` of a trophy", whole, 0, 24, c_AsWritten},
        {"project", "PlayEndHour", "`PlayEndHour` of a trophy", whole, 0, 24, c_AsWritten},
        {"project", "PlayDurationMinutes", "`PlayDurationMinutes` of a trophy", whole, 0, 1440, c_AsWritten},
        {"project", "PerfectLevelsCount", "`PerfectLevelsCount` of a trophy", whole, 1, c_Count, c_AsWritten},
        {"project", "TrophyCount", "`TrophyCount` of a trophy", whole, 1, c_Count, c_AsWritten},
        {"project", "CoinsBalance", "`CoinsBalance` of a trophy", whole, 0, c_Points, c_AsWritten},
        {"project", "Count", "`Count` of a trophy", whole, 0, c_Points, c_AsWritten},
        // The levels.
        {"Levels", "RandomSubSet", "`RandomSubSet`", whole, 0, c_Count, c_AsWritten},
        {"Levels", "TotalCount", "`TotalCount`", whole, 0, c_Count, c_AsWritten},
        {"Levels", "ObjectCount", "`ObjectCount`", whole, 1, c_Count, c_AsWritten},
        // The sounds: the keys of an event that are flags hold 0 or 1.
        {"sfx", "Volume", "`Volume`", number, 0, 100, c_AsWritten},
        {"sfx", "PlayAll", "`PlayAll`", whole, 0, 1, c_AsWritten},
        {"sfx", "Shuffle", "`Shuffle`", whole, 0, 1, c_AsWritten},
        {"sfx", "Loop", "`Loop`", whole, 0, 1, c_AsWritten},
        {"sfx", "Fade", "`Fade`", whole, 0, 1, c_AsWritten},
        {"sfx", "Prepare", "`Prepare`", whole, 0, 1, c_AsWritten},
        // The screen animations, and the timelines that they and the location objects play.
        {"animations", "SpeedMultiplier", "`SpeedMultiplier` of a screen's animations", number, 0, c_Scale,
         c_AsWritten},
        {"animations", "StartDelay", "`StartDelay` of an animation", number, 0, c_Seconds, c_AsWritten},
        {DataLimits::c_TimelineDocument, "FrameCount", "`FrameCount` of a timeline", number, 0, c_Frames,
         UsedForZeroOrLess("1"), aboveLow},
        {DataLimits::c_TimelineDocument, "FrameDisplayScale", "`FrameDisplayScale` of a timeline", number, 0, c_Frames,
         c_AsWritten},
        {DataLimits::c_TimelineDocument, "WaitBeforeStartMin", "`WaitBeforeStartMin` of a timeline", number, 0, c_Seconds * 10,
         c_AsWritten},
        {DataLimits::c_TimelineDocument, "WaitBeforeStartMax", "`WaitBeforeStartMax` of a timeline", number, 0, c_Seconds * 10,
         c_AsWritten},
        {DataLimits::c_TimelineDocument, "WaitAfterPlayMin", "`WaitAfterPlayMin` of a timeline", number, 0, c_Seconds * 10,
         c_AsWritten},
        {DataLimits::c_TimelineDocument, "WaitAfterPlayMax", "`WaitAfterPlayMax` of a timeline", number, 0, c_Seconds * 10,
         c_AsWritten},
        {DataLimits::c_TimelineDocument, "Frame", "`Frame` of a key frame", number, 0, c_Frames, c_AsWritten},
        {DataLimits::c_TimelineDocument, "FrameTime", "`FrameTime` of a key frame (seconds)", number, 0, c_Seconds, c_AsWritten},
        {DataLimits::c_TimelineDocument, "RotationAngle", "`RotationAngle` of a key frame", number, -c_Degrees, c_Degrees,
         c_AsWritten},
        {DataLimits::c_TimelineDocument, "Alpha", "`Alpha` of a key frame", number, 0, 1, c_AsWritten},
        {DataLimits::c_TimelineDocument, "FrameIndex", "`FrameIndex` of a key frame", whole, 0, c_Frames, c_AsWritten},
        // A location's settings and description.
        {"Settings", "Dimensions", "each number of `Dimensions`", number, 0, c_Size, c_AsWritten},
        {"Settings", "OriginalDimensions", "each number of `OriginalDimensions`", number, 0, c_Size, c_AsWritten},
        {"Settings", "Position", "each number of `Position` of a `ParticleSample`", number, -c_Size, c_Size,
         c_AsWritten},
        {"Settings", "Scaling", "`Scaling` of a `ParticleSample`", number, 0, c_Scale, c_AsWritten},
        {"Settings", "Rotation", "`Rotation` of a `ParticleSample`", number, -c_Degrees, c_Degrees, c_AsWritten},
        {"Settings", "StartDelay", "`StartDelay` of a `ParticleSample`", number, 0, c_Seconds, c_AsWritten},
        {"Settings", "RestartDelay", "`RestartDelay` of a `ParticleSample`", number, 0, c_Seconds, c_AsWritten},
        {"Settings", "SelectedMultiPosition", "`SelectedMultiPosition` of an object", whole, 0, c_Count,
         c_AsWritten},
        {"Settings", "StopFrame", "`StopFrame` of an animation (-1: none)", whole, -1, c_Frames, c_AsWritten},
        {"Settings", "PositionIndex", "`PositionIndex` of an entry of an object's `MultiPos`", whole, 0, c_Count,
         "the entry is not read"},
        {"Settings", "Pivot", "each number of `Pivot` of an object's `pivot`", number, -c_Size, c_Size, c_AsWritten},
        {"Location", "ExtractId", "`ExtractId` of a layer", whole, 0, c_Size, c_AsWritten},
        {"Location", "Position", "each number of `Position` of a layer", whole, -c_Size, c_Size, c_AsWritten},
        // The sprite atlases, which the build's tools write.
        {"TextureAtlas", "x", "`x` of a sprite", whole, 0, 16384, c_AsWritten},
        {"TextureAtlas", "y", "`y` of a sprite", whole, 0, 16384, c_AsWritten},
        {"TextureAtlas", "w", "`w` of a sprite", whole, 0, 16384, c_AsWritten},
        {"TextureAtlas", "h", "`h` of a sprite", whole, 0, 16384, c_AsWritten},
        {"TextureAtlas", "oX", "`oX` of a sprite", whole, 0, 16384, c_AsWritten},
        {"TextureAtlas", "oY", "`oY` of a sprite", whole, 0, 16384, c_AsWritten},
        {"TextureAtlas", "oW", "`oW` of a sprite", whole, 0, 16384, c_AsWritten},
        {"TextureAtlas", "oH", "`oH` of a sprite", whole, 0, 16384, c_AsWritten},
        // The keys of a particle emitter, in either format.
        {DataLimits::c_EffectDocument, "rate", "`rate`", number, 0, c_Speed, c_Refused},
        {DataLimits::c_EffectDocument, "burst", "`burst`", whole, 0, c_Speed, c_Refused},
        {DataLimits::c_EffectDocument, "life", "each number of `life`", number, 0, 3600, c_Refused},
        {DataLimits::c_EffectDocument, "speed", "each number of `speed`", number, -c_Speed, c_Speed, c_Refused},
        {DataLimits::c_EffectDocument, "direction", "`direction`", number, -c_Degrees, c_Degrees, c_Refused},
        {DataLimits::c_EffectDocument, "spread", "`spread`", number, 0, 360, c_Refused},
        {DataLimits::c_EffectDocument, "size", "each number of `size`", number, 0, 4096, c_Refused},
        {DataLimits::c_EffectDocument, "color", "each number of `color`", number, 0, 255, c_Refused},
        {DataLimits::c_EffectDocument, "gravity", "each number of `gravity`", number, -c_Speed, c_Speed, c_Refused},
        {DataLimits::c_EffectDocument, "duration", "`duration`", number, 0, 3600, c_Refused},
        {DataLimits::c_EffectDocument, "max", "`max`", whole, 0, 16384, c_Refused},
        {DataLimits::c_EffectDocument, "seed", "`seed`", whole, 0, 999999999, c_Refused},
        // Within its row, the steps ahead to it are cut down to the budget of steps ahead.
        {DataLimits::c_EffectDocument, "interval1", "`interval1` of a \"ptc\" emitter", number, 0, 3600,
         std::string(c_Refused) +
             "; within them, the emitter is simulated ahead only as far as the budget of steps ahead lets it, alone "
             "and beside the effects that start in the same frame"},
        {DataLimits::c_EffectDocument, "image", "the width and height of `image` of a \"ptc\" emitter", whole, 0, 1024,
         c_Refused},
        {DataLimits::c_EffectDocument, "atlas", "each number of `atlas` of a \"ptc\" emitter", whole, 0, 16384,
         c_Refused},
        {DataLimits::c_EffectDocument, "bytes", "the byte count of `image` of a \"ptc\" emitter and of a \"pyro\" `shape`",
         whole, 0, 67108864, c_Refused},
        // What the game writes and reads back: what it keeps of the player's progress is
        // never given up for a number outside its row.
        {DataLimits::c_SavedGame, "GameTime", "`GameTime` (seconds played)", number, 0, c_LongestPlay, c_NearerBound},
        {DataLimits::c_SavedGame, "CoinBalance", "`CoinBalance`", whole, 0, c_MostCoins, c_NearerBound},
        {DataLimits::c_SavedGame, "EarnedCoins", "`EarnedCoins`", whole, 0, c_MostCoins, c_NearerBound},
        {DataLimits::c_SavedGame, "CurrentTaskType", "`CurrentTaskType` (0 a word list, 1 a word task, 2 a picture list)",
         whole, 0, 2, "0 is used"},
        {DataLimits::c_SavedGame, "Tool amount", "the amount of a tool under `Tools`", whole, 0, c_MostCoins,
         c_NearerBound},
        {DataLimits::c_SavedGame, "BestScore", "`BestScore` of a level", whole, 0, c_MostCoins, c_NearerBound},
        {DataLimits::c_SavedGame, "NumberOfStars", "`NumberOfStars` of a level", whole, 0, 3, c_NearerBound},
        {DataLimits::c_PlayerSettings, "Volume", "each volume of `SoundVolume`", number, 0, 1, c_NearerBound},
        {DataLimits::c_PlayerSettings, "VideoMode", "each number of `VideoMode` (width x height x bits)", whole, 1,
         16384, "the window mode that the game is set to is used"},
        {DataLimits::c_HighScores, "Score#", "each `Score` of a record", whole, -c_MostScore, c_MostScore,
         c_NearerBound},
        // The lists of a bitmap font, a picture of at most the largest side that the game loads.
        {DataLimits::c_FontDocument, "WidthList", "each number of `WidthList` (a character's advance)", whole, 0,
         c_PictureSide, c_CharacterLeftOut},
        {DataLimits::c_FontDocument, "RectList", "each number of `RectList` (a character's x, y, width and height)",
         whole, 0, c_PictureSide, c_CharacterLeftOut},
        {DataLimits::c_FontDocument, "OffsetList", "each number of `OffsetList` (a character's dx and dy)", whole,
         -c_PictureSide, c_PictureSide, c_CharacterLeftOut},
    };
    // A button's looks: its own, and a check box's when checked and when not.
    for (const char * prefix : {"", "_true", "_false"}) {
        // An empty prefix describes a plain button; "_true" gives " of a check box's `_true`
        // look".
        const std::string look = *prefix ? std::string(" of a check box's `") + prefix + "` look" : " of a button";
        for (const char * key : {"Frames", "MouseoverFrames", "PressedFrames", "GrayedFrames"}) {
            // For prefix "_true" and key "Frames" this adds element "TButton _trueFrames", shown
            // as "`_trueFrames` of a check box's `_true` look", a whole number from 1 to c_Frames.
            limits.push_back({"", std::string("TButton ") + prefix + key, "`" + std::string(prefix) + key + "`" + look,
                              whole, 1, c_Frames, UsedForZeroOrLess("1")});
        }
        limits.push_back({"", std::string("TButton ") + prefix + "MaskPosition",
                          "each number of `" + std::string(prefix) + "MaskPosition`" + look, number, -c_Size, c_Size,
                          c_AsWritten});
        // The plain button's frame rate is already covered by the row "TObject FrameRate", so only
        // the check box looks get a row of their own here.
        if (*prefix) {
            limits.push_back({"", std::string("TObject ") + prefix + "FrameRate",
                              "`" + std::string(prefix) + "FrameRate`" + look, number, 0, c_Frames, c_AsWritten});
        }
    }
    // 3 looks × 6 rows, less the plain look's FrameRate, adds 17 rows after the literal table.
    return limits;
}

} // namespace

const char DataLimits::c_TimelineDocument[] = "timeline";
const char DataLimits::c_EffectDocument[] = "particle effect";
// These names fill the document column of the rows and key c_Documents, so a row and its shown
// file always match by the same text.
const char DataLimits::c_SavedGame[] = "GameState";
const char DataLimits::c_PlayerSettings[] = "player settings";
const char DataLimits::c_HighScores[] = "HighScores";
const char DataLimits::c_FontDocument[] = "font description";

const std::vector<DataLimit> & DataLimits::All()
{
    // Built on the first call only, and never changed afterwards; the pointers that Find hands out
    // point into this vector and stay valid for the rest of the run.
    static const std::vector<DataLimit> s_Limits = MakeLimits();
    return s_Limits;
}

const DataLimit * DataLimits::Find(const std::string & root, const std::string & element)
{
    const std::vector<DataLimit> & limits = All();
    const auto found = std::find_if(limits.begin(), limits.end(), [&](const DataLimit & limit) {
        // A row matches by element, and then either by naming the root itself or, being a row of
        // "", when the root is a settings document. Find("project", "Duration") therefore finds
        // the "" row of a transition, while Find("animations", "StartDelay") passes over the
        // "project" row and finds the "animations" one. When no row matches, the result is
        // nullptr.
        return limit.element == element && (limit.document == root || (limit.document.empty() && IsSettings(root)));
    });
    return found == limits.end() ? nullptr : &*found;
}

std::string DataLimits::ShownFile(const DataLimit & limit)
{
    const auto found = std::find_if(std::begin(c_Documents), std::end(c_Documents),
                                    [&limit](const ShownDocument & document) { return limit.document == document.root; });
    // Find("GameState", …)'s row shows as the saved game's words, with its three file names. A row
    // whose document has no entry is shown as "`DOCUMENT`".
    return found == std::end(c_Documents) ? "`" + limit.document + "`" : found->shown;
}

std::string DataLimits::ShownKind(const DataLimit & limit)
{
    // The wording follows the row's four bounding fields, so a change in the table changes what
    // the player or game maker reads.
    return NumberWithinKind(limit.low, limit.high, limit.whole, limit.aboveLow);
}

std::vector<double> DataLimits::NumberOf(const std::string & text)
{
    double value = 0.0;
    // Empty when FromXml does not accept the text, one value when it does; callers test for
    // emptiness rather than for a value.
    return FromXml(text, value) ? std::vector<double>{value} : std::vector<double>();
}

std::vector<double> DataLimits::SavedWholeOf(const std::string & text)
{
    long long value = 0;
    // Read as a long long and then converted. Values within ±2^53 convert exactly, which is why
    // the high-score bound stops at c_MostScore.
    return FromXml(text, value) ? std::vector<double>{static_cast<double>(value)} : std::vector<double>();
}

bool DataLimits::ReadsSavedWhole(const std::string & text)
{
    // A whole number is readable here exactly when SavedWholeOf yields a value, so the test and
    // the reading use one parser.
    return !SavedWholeOf(text).empty();
}

bool DataLimits::ReadsSavedNumber(const std::string & text)
{
    return !NumberOf(text).empty();
}

XmlSchemaElement DataLimits::SavedElement(std::string name, bool whole)
{
    // The element's value kind, its test for readable text and the function giving its numbers all
    // follow the whole flag, so a schema built here reads its text the same way that ReadSaved
    // does.
    return XmlSchemaElement::Text(std::move(name))
        .Reading(whole ? ValueKind(0LL) : ValueKind(0.0), whole ? ReadsSavedWhole : ReadsSavedNumber,
                 whole ? SavedWholeOf : NumberOf);
}

double DataLimits::ReadSaved(const XmlNode & node, const std::string & path, const std::string & root,
                             const std::string & element, double fallback)
{
    const DataLimit * limit = Find(root, element);
    bool missing = false;
    const std::string text = node.GetString(path, std::string(), &missing);
    // The row's whole flag picks the parser, and an element with no row is read as a plain number.
    const std::vector<double> read = limit && limit->whole ? SavedWholeOf(text) : NumberOf(text);
    // Missing and unreadable text both give fallback without touching the limits. Otherwise the
    // row's outcome decides: "NumberOfStars" read as 5 comes back as 3.
    return missing || read.empty() ? fallback : Used(root, element, read.front(), fallback);
}

bool DataLimits::Within(const DataLimit & limit, double value)
{
    // With aboveLow the low bound itself is out: for "XStep" (0 to c_Size, aboveLow) 0 fails and
    // 0.5 passes. Both ends are compared as doubles, so a whole row also passes a fractional value
    // between its bounds.
    return (limit.aboveLow ? value > limit.low : value >= limit.low) && value <= limit.high;
}

double DataLimits::Used(const std::string & root, const std::string & element, double value, double fallback)
{
    const DataLimit * limit = Find(root, element);
    // An element with no row, or a value within its row, is returned as it is.
    if (!limit || Within(*limit, value)) {
        return value;
    }
    if (limit->outcome == c_NearerBound) {
        // Clamped into [low, high]: a saved "CoinBalance" of -7 becomes 0, and a player volume of
        // 1.5 becomes 1.
        return std::clamp(value, limit->low, limit->high);
    }
    // Any other outcome gives fallback: "MinZoomLimit" written as 0 fails its aboveLow bound, and
    // its reader's fallback is used in its place.
    return limit->outcome == c_AsWritten ? value : fallback;
}

} // namespace zyn
