// The engine's and the game's data schemas: each kind of document names what its readers do
// not understand, with the file, the line and the nearest known name; and against the data
// that the game ships and the guide shows, every element and attribute is one that its
// schema describes, with a value of the described kind and references that name something,
// so that a warning in a game maker's log is always a mistake of theirs.
#include "game/services/GameDataSchemas.h"

#include "engine/resources/EngineDataSchemas.h"
#include "engine/tobjects/TObjectSchemas.h"

#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "support/BuildFolder.h"
#include "support/ScopedDataLocation.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

namespace fs = std::filesystem;

// A sound document of one kind, as its readers load it.
struct DocumentKind {
    // Path that opens every warning and that ApplySchema receives as the document's name. Several
    // kinds share "xml/project.xml" or "xml/framework.xml" because they check different schemas or
    // different parts of the same file.
    const char * file;
    // Held by reference, so each constant below refers to the schema object that its accessor
    // returns and does not hold a copy of it.
    const zyn::XmlSchema & schema;
    // Document text that must raise no warning at all. Each element sits on its own line, split by
    // "\n", so that the planted cases can expect exact line numbers.
    std::string sound;
    // The names from elsewhere that its references may name.
    zyn::XmlSchemaNames given;
};

const DocumentKind c_Sounds{"xml/sfx.xml", zyn::EngineDataSchemas::SoundCatalogue(),
                            "<sfx>\n<Ui>\n<click>\n<File1>click.ogg</File1>\n<Volume>80</Volume>\n<Loop>1</Loop>\n"
                            "</click>\n</Ui>\n</sfx>",
                            {}};
const DocumentKind c_AtlasIndex{"gfx_packed_PC/quads.xml", zyn::EngineDataSchemas::AtlasIndex(),
                                "<Packed>\n<Image>\n<Source>gfx/a</Source>\n<Atlas>sheet</Atlas>\n"
                                "<PackedRects>0 0 1 1</PackedRects>\n</Image>\n</Packed>",
                                {}};
const DocumentKind c_SpriteAtlas{"gfx/tools_atlas.xml", zyn::EngineDataSchemas::SpriteAtlas(),
                                 "<TextureAtlas>\n<sprite n=\"a\" x=\"0\" y=\"0\" w=\"8\" h=\"8\"/>\n</TextureAtlas>",
                                 {}};
const DocumentKind c_Animations{"xml/animations.xml", zyn::EngineDataSchemas::ScreenAnimations(),
                                "<animations>\n<ScreenAnimation>\n<ScreenName>s</ScreenName>\n<Animation>\n"
                                "<Name>In</Name>\n<Object>o</Object>\n<PlayOnce>true</PlayOnce>\n"
                                "<TimelineAnimation>\n<FrameCount>2</FrameCount>\n</TimelineAnimation>\n</Animation>\n"
                                "<Animation>\n<Name>Out</Name>\n<Object>o</Object>\n<TimelineClone>In</TimelineClone>\n"
                                "</Animation>\n</ScreenAnimation>\n</animations>",
                                {}};
const DocumentKind c_Catalogue{"xml/locations.xml", GameDataSchemas::LocationCatalogue(),
                               "<Locations>\n<StartLocation>pond</StartLocation>\n<Location>\n<Name>box_pond</Name>\n"
                               "<Source>s</Source>\n<Location>\n<Name>pond</Name>\n<Source>t</Source>\n</Location>\n"
                               "</Location>\n</Locations>",
                               {}};
const DocumentKind c_Levels{"xml/levels.xml", GameDataSchemas::Levels(),
                            "<Levels>\n<Location1>\n<LocationName>pond</LocationName>\n<Level1>\n"
                            "<LevelName>a</LevelName>\n<HOTask>\n<TaskType>wordlist</TaskType>\n<SearchPool>\n"
                            "<TotalCount>4</TotalCount>\n<Shuffle>true</Shuffle>\n</SearchPool>\n</HOTask>\n"
                            "</Level1>\n</Location1>\n</Levels>",
                            {}};
const DocumentKind c_Extension{"xml/locations/pond_ext.xml", GameDataSchemas::LocationExtension(),
                               "<LocationExt>\n<Group>\n<Name>pond</Name>\n<Clonable>true</Clonable>\n<GroupExt>\n"
                               "<Type>Background</Type>\n<Name>sky</Name>\n<ExtractId>3</ExtractId>\n"
                               "<InsertBefore>reeds</InsertBefore>\n</GroupExt>\n</Group>\n</LocationExt>",
                               {}};
const DocumentKind c_Quads{"gfx/locations/pond/packed_PC/quads.xml", GameDataSchemas::LocationQuads(),
                           "<Quads>\n<Group>\n<Group>\n<PackedSource>p</PackedSource>\n<Optional>false</Optional>\n"
                           "</Group>\n</Group>\n</Quads>",
                           {}};
// Project texts given the languages EN and DE. A lower-case en gets EN suggested, FR gets no
// suggestion, ALL is accepted next to the languages, and the empty element raises nothing.
const DocumentKind c_Texts{"xml/text_project.xml", zyn::EngineDataSchemas::Texts(),
                           "<Texts>\n<Popups>\n<Pause>\n<EN>Paused</EN>\n<DE>Pause</DE>\n<ALL>x</ALL>\n</Pause>\n"
                           "<Empty />\n</Popups>\n</Texts>",
                           {{"language", {"EN", "DE"}}}};
// Vocabulary of two text ids. In its cases, a text id or a language given twice lets the later one
// count, whereas in the project texts a language given twice keeps the first.
const DocumentKind c_Vocabulary{"xml/text_objects.xml", zyn::EngineDataSchemas::Vocabulary(),
                                "<Texts>\n<ID1>\n<EN>Cup</EN>\n<DE>Tasse</DE>\n</ID1>\n<ID2>\n<EN>Key</EN>\n</ID2>\n"
                                "</Texts>",
                                {{"language", {"EN", "DE"}}}};
// Trophies given the box box_mill and the tools tool_1 and tool_2. SolvedBoxName and UsedTool are
// checked against these lists, and a value that names nothing gets the closest name suggested,
// e.g. tool_9 gets tool_1.
const DocumentKind c_Trophies{"xml/project.xml", GameDataSchemas::Trophies(),
                              "<Trophies>\n<Miller>\n<SolvedBoxName>box_mill</SolvedBoxName>\n<IsModal>1</IsModal>\n"
                              "</Miller>\n<Helper>\n<UsedTool>tool_1</UsedTool>\n<Count>3</Count>\n</Helper>\n"
                              "</Trophies>",
                              {{"box", {"box_mill"}}, {"tool", {"tool_1", "tool_2"}}}};
// Framework settings with one window entry, a loading screen, a high score screen, a message popup
// with a text object, and the defaults of the button and popup groups. Each screen and group has
// keys of its own, so ProgressDirection, which is valid under Loading, is unknown under
// HighScores.
const DocumentKind c_Framework{"xml/framework.xml", GameDataSchemas::FrameworkSettings(),
                               "<framework>\n<GameContext>\n<Window>\n<Fullscreen>false</Fullscreen>\n</Window>\n"
                               "</GameContext>\n<Screens>\n<Loading>\n"
                               "<ProgressDirection>leftright</ProgressDirection>\n</Loading>\n<HighScores>\n<TableSize>10</TableSize>\n</HighScores>\n</Screens>\n"
                               "<Popups>\n<Message>\n<OffsetButton>10</OffsetButton>\n<TObjects>\n<TText>\n"
                               "<Header>\n<TextId>Common/Question</TextId>\n</Header>\n</TText>\n</TObjects>\n"
                               "</Message>\n</Popups>\n<TButton>\n<LongPress>0.5</LongPress>\n</TButton>\n<TPopup>\n"
                               "<CloseOnOutsideClick>true</CloseOnOutsideClick>\n</TPopup>\n</framework>",
                               {}};
// The trophies' boxes and tools are not checked here: the settings loader knows none.
const DocumentKind c_Project{"xml/project.xml", GameDataSchemas::ProjectSettings(),
                             "<project>\n<Screens>\n<GameUI>\n<Properties>\n"
                             "<PauseFadeDuration>0.5</PauseFadeDuration>\n</Properties>\n</GameUI>\n<ChooseBox>\n"
                             "<Properties>\n<BoxDistance>650</BoxDistance>\n</Properties>\n</ChooseBox>\n</Screens>\n"
                             "<GameParameters>\n<ClickPenalty>\n<WrongClicksCount>5</WrongClicksCount>\n"
                             "</ClickPenalty>\n</GameParameters>\n<Tools>\n<tool_1>\n<Cost>400</Cost>\n</tool_1>\n"
                             "</Tools>\n<Trophies>\n<Helper>\n<UsedTool>tool_1</UsedTool>\n</Helper>\n</Trophies>\n"
                             "</project>",
                             {}};

// The tables by box and by location name, as the game checks them with the catalogue's names.
const DocumentKind c_ProjectTables{"xml/project.xml", GameDataSchemas::ProjectSettings(),
                                   "<project>\n<GameParameters>\n<BoxUnlockCost>\n<Default>100</Default>\n"
                                   "<box_pond>250</box_pond>\n</BoxUnlockCost>\n<LevelExpirationTime>\n"
                                   "<Default>90</Default>\n<pond>45</pond>\n</LevelExpirationTime>\n"
                                   "<GiftBoxes>box_pond, box_pond</GiftBoxes>\n</GameParameters>\n</project>",
                                   {{"box", {"box_pond"}}, {"location", {"box_pond", "pond"}}}};

// The values that readers read with parsers of their own or within bounds: places, points,
// lists, window modes, a penalty and a world's size.
const DocumentKind c_Values{"xml/framework.xml", GameDataSchemas::FrameworkSettings(),
                            "<framework>\n<GameContext>\n<Window>\n<Resolutions>\n"
                            "<FixedModes>800x600, 1024x768</FixedModes><RangeX>640-1280</RangeX>\n</Resolutions>\n</Window>\n<GameWorld>\n"
                            "<Width>1024</Width>\n</GameWorld>\n</GameContext>\n<Screens>\n<MainMenu>\n<TObjects>\n"
                            "<TButton>\n<Play>\n<Position>left 10, top 20</Position>\n<Center>0.5, 0</Center>\n"
                            "</Play>\n</TButton>\n<TCursor>\n<CursorStd>\n<ClickPoint>0, 0</ClickPoint>\n"
                            "</CursorStd>\n</TCursor>\n</TObjects>\n</MainMenu>\n</Screens>\n</framework>",
                            {}};
const DocumentKind c_GameValues{"xml/project.xml", GameDataSchemas::ProjectSettings(),
                                "<project>\n<GameParameters>\n<ClickPenalty>\n<PenaltyTime>3</PenaltyTime>\n"
                                "</ClickPenalty>\n<ScoreFormula>\n<StarPoints>500, 500, 500</StarPoints>\n"
                                "</ScoreFormula>\n<LevelExpirationTime>\n<Default>300, 400</Default>\n"
                                "</LevelExpirationTime>\n</GameParameters>\n<LocationParameters>\n"
                                "<StandardSize>1360, 800</StandardSize>\n</LocationParameters>\n</project>",
                                {}};
const DocumentKind c_LocationValues{"xml/locations/pond_settings.xml", GameDataSchemas::LocationSettings(),
                                    "<Settings>\n<Dimensions>1360, 800</Dimensions>\n<Particles>\n"
                                    "<ParticleSample>\n<Position>10, 20</Position>\n</ParticleSample>\n"
                                    "</Particles>\n<Object3><Attributes><pivot><Pivot>1, 2</Pivot></pivot></Attributes>"
                                    "<MultiPos><Attributes><PositionIndex>1</PositionIndex><pivot><Pivot>3, 4</Pivot>"
                                    "</pivot></Attributes></MultiPos></Object3>\n</Settings>",
                                    {}};
// Level texts with two levels and a plural table under a word task. Names such as Level2 and
// SearchTask1 are numbered forms of a described name, which is why the misspelt Levle2 gets Level1
// suggested.
const DocumentKind c_LevelTexts{"xml/text_levels.xml", GameDataSchemas::LevelTexts(),
                                "<Levels>\n<Location1>\n<Level1>\n<HOTask>\n<SearchTask1>\n<Plural>\n"
                                "<Fish>fishes</Fish>\n</Plural>\n</SearchTask1>\n</HOTask>\n</Level1>\n"
                                "<Level2>\n<HOTask/>\n</Level2>\n</Location1>\n</Levels>",
                                {}};

// Each mistake planted alone in a sound document of its kind: one warning, naming the file,
// the line and what is wrong, with the nearest known name where one is near.
TEST(GameDataSchemasTest, EachKindNamesWhatItsReadersDoNotUnderstand)
{
    // One planted mistake. The kind supplies the sound text, the schema, the file name and the
    // given names; from is replaced by to, and the result must raise exactly one warning, which
    // starts with the expected text.
    struct Case {
        const char * what;
        const DocumentKind & kind;
        // Text that must occur in the sound document. Only its first occurrence is replaced, so it
        // carries enough context to hit the intended spot, such as the trailing "<" in
        // "<PositionIndex>1<" or the comma in "800x600,".
        const char * from;
        const char * to;
        // Compared as a prefix of the actual warning, so a case may stop before the suggestion or
        // the closing clause, as the FixedModes and ClickPoint cases do.
        const char * warning;
    };
    const Case cases[] = {
        {"a misspelt sound key", c_Sounds, "<File1>click.ogg</File1>", "<Flie1>click.ogg</Flie1>",
         "xml/sfx.xml, line 4: the element Flie1 of click is not known; did you mean File1? It is not read."},
        {"a sound key in lower case", c_Sounds, "<Volume>80</Volume>", "<volume>80</volume>",
         "xml/sfx.xml, line 5: the element volume of click is not known; did you mean Volume? It is not read."},
        {"a volume that is no number", c_Sounds, "<Volume>80</Volume>", "<Volume>loud</Volume>",
         "xml/sfx.xml, line 5: Volume holds 'loud', which is not a number; it is not read."},
        {"a sound flag written yes", c_Sounds, "<Loop>1</Loop>", "<Loop>yes</Loop>",
         "xml/sfx.xml, line 6: Loop holds 'yes', which is not a whole number; it is not read."},
        {"a misspelt index entry", c_AtlasIndex, "<Atlas>sheet</Atlas>", "<Atlsa>sheet</Atlsa>",
         "gfx_packed_PC/quads.xml, line 4: the element Atlsa of Image is not known; did you mean Atlas? It is not "
         "read."},
        {"an index entry in lower case", c_AtlasIndex, "<Source>gfx/a</Source>", "<source>gfx/a</source>",
         "gfx_packed_PC/quads.xml, line 3: the element source of Image is not known; did you mean Source? It is not "
         "read."},
        {"a sprite's attribute in upper case", c_SpriteAtlas, "w=\"8\"", "W=\"8\"",
         "gfx/tools_atlas.xml, line 2: the attribute W of sprite is not known; did you mean w? It is not read."},
        {"a sprite's place that is no number", c_SpriteAtlas, "x=\"0\"", "x=\"zero\"",
         "gfx/tools_atlas.xml, line 2: the attribute x of sprite holds 'zero', which is not a whole number; it is not "
         "read."},
        {"a misspelt animation key", c_Animations, "<Object>o</Object>", "<Objcet>o</Objcet>",
         "xml/animations.xml, line 6: the element Objcet of Animation is not known; did you mean Object? It is not "
         "read."},
        {"an animation flag written yes", c_Animations, "<PlayOnce>true</PlayOnce>", "<PlayOnce>yes</PlayOnce>",
         "xml/animations.xml, line 7: PlayOnce holds 'yes', which is not a flag (true or false); it reads as false."},
        {"a frame count that is no number", c_Animations, "<FrameCount>2</FrameCount>",
         "<FrameCount>two</FrameCount>",
         "xml/animations.xml, line 9: FrameCount holds 'two', which is not a number; it is not read."},
        {"a clone of no animation", c_Animations, "<TimelineClone>In</TimelineClone>",
         "<TimelineClone>Inn</TimelineClone>",
         "xml/animations.xml, line 15: TimelineClone holds 'Inn', which names no animation; did you mean In?"},
        {"a StartLocation naming nothing", c_Catalogue, "<StartLocation>pond</StartLocation>",
         "<StartLocation>pnd</StartLocation>",
         "xml/locations.xml, line 2: StartLocation holds 'pnd', which names no location; did you mean pond?"},
        {"a misspelt Source", c_Catalogue, "<Source>s</Source>", "<Sourse>s</Sourse>",
         "xml/locations.xml, line 5: the element Sourse of Location is not known; did you mean Source? It is not "
         "read."},
        {"a level key in lower case", c_Levels, "<LevelName>a</LevelName>", "<levelName>a</levelName>",
         "xml/levels.xml, line 5: the element levelName of Level1 is not known; did you mean LevelName? It is not "
         "read."},
        {"a shuffle written yes", c_Levels, "<Shuffle>true</Shuffle>", "<Shuffle>yes</Shuffle>",
         "xml/levels.xml, line 10: Shuffle holds 'yes', which is not a flag (true or false); it reads as false."},
        {"a clonable flag written yes", c_Extension, "<Clonable>true</Clonable>", "<Clonable>yes</Clonable>",
         "xml/locations/pond_ext.xml, line 4: Clonable holds 'yes', which is not a flag (true or false); it reads as false."},
        {"an extract id that is no number", c_Extension, "<ExtractId>3</ExtractId>", "<ExtractId>III</ExtractId>",
         "xml/locations/pond_ext.xml, line 8: ExtractId holds 'III', which is not a whole number; it is not read."},
        {"a misspelt InsertBefore", c_Extension, "<InsertBefore>reeds</InsertBefore>",
         "<InsertBefor>reeds</InsertBefor>",
         "xml/locations/pond_ext.xml, line 9: the element InsertBefor of GroupExt is not known; did you mean "
         "InsertBefore? It is not read."},
        {"a packed source in lower case", c_Quads, "<PackedSource>p</PackedSource>",
         "<packedSource>p</packedSource>",
         "gfx/locations/pond/packed_PC/quads.xml, line 4: the element packedSource of Group is not known; did you "
         "mean PackedSource? It is not read."},
        {"a language in lower case", c_Texts, "<EN>Paused</EN>", "<en>Paused</en>",
         "xml/text_project.xml, line 4: the element en of Pause is not known; did you mean EN? It is not read."},
        {"a language the game does not offer", c_Texts, "<DE>Pause</DE>", "<FR>Pause</FR>",
         "xml/text_project.xml, line 5: the element FR of Pause is not known; it is not read."},
        {"a misspelt ALL", c_Texts, "<ALL>x</ALL>", "<All>x</All>",
         "xml/text_project.xml, line 6: the element All of Pause is not known; did you mean ALL? It is not read."},
        {"a trophy's box that is no box", c_Trophies, "<SolvedBoxName>box_mill</SolvedBoxName>",
         "<SolvedBoxName>box_mil</SolvedBoxName>",
         "xml/project.xml, line 3: SolvedBoxName holds 'box_mil', which names no box; did you mean box_mill?"},
        {"a trophy's tool that is no tool", c_Trophies, "<UsedTool>tool_1</UsedTool>", "<UsedTool>tool_9</UsedTool>",
         "xml/project.xml, line 7: UsedTool holds 'tool_9', which names no tool; did you mean tool_1?"},
        {"a misspelt trophy key", c_Trophies, "<UsedTool>tool_1</UsedTool>", "<UsedTol>tool_1</UsedTol>",
         "xml/project.xml, line 7: the element UsedTol of Helper is not known; did you mean UsedTool? It is not read."},
        {"a trophy count that is no number", c_Trophies, "<Count>3</Count>", "<Count>three</Count>",
         "xml/project.xml, line 8: Count holds 'three', which is not a whole number; it is not read."},
        {"a trophy flag written yes", c_Trophies, "<IsModal>1</IsModal>", "<IsModal>yes</IsModal>",
         "xml/project.xml, line 4: IsModal holds 'yes', which is not a flag (true or false); it reads as false."},
        {"a misspelt key of the game context", c_Framework, "<Fullscreen>false</Fullscreen>",
         "<Fulscreen>false</Fulscreen>",
         "xml/framework.xml, line 4: the element Fulscreen of Window is not known; did you mean Fullscreen? It is not "
         "read."},
        {"a screen key in lower case", c_Framework, "<ProgressDirection>leftright</ProgressDirection>",
         "<progressDirection>leftright</progressDirection>",
         "xml/framework.xml, line 9: the element progressDirection of Loading is not known; did you mean "
         "ProgressDirection? It is not read."},
        {"a screen's key under another screen", c_Framework, "<TableSize>10</TableSize>",
         "<ProgressDirection>leftright</ProgressDirection>",
         "xml/framework.xml, line 12: the element ProgressDirection of HighScores is not known"},
        {"a table size that is no number", c_Framework, "<TableSize>10</TableSize>", "<TableSize>ten</TableSize>",
         "xml/framework.xml, line 12: TableSize holds 'ten', which is not a whole number; it is not read."},
        {"a misspelt popup key", c_Framework, "<OffsetButton>10</OffsetButton>", "<OffsetButon>10</OffsetButon>",
         "xml/framework.xml, line 17: the element OffsetButon of Message is not known; did you mean OffsetButton? It "
         "is not read."},
        {"a misspelt key of a text object", c_Framework, "<TextId>Common/Question</TextId>",
         "<TextID>Common/Question</TextID>",
         "xml/framework.xml, line 21: the element TextID of Header is not known; did you mean TextId? It is not read."},
        {"a group's defaults that are no number", c_Framework, "<LongPress>0.5</LongPress>",
         "<LongPress>half</LongPress>",
         "xml/framework.xml, line 28: LongPress holds 'half', which is not a number; it is not read."},
        {"a popups' default written yes", c_Framework, "<CloseOnOutsideClick>true</CloseOnOutsideClick>",
         "<CloseOnOutsideClick>yes</CloseOnOutsideClick>",
         "xml/framework.xml, line 31: CloseOnOutsideClick holds 'yes', which is not a flag (true or false); it reads as false."},
        {"a popup's property among the popups' defaults", c_Framework,
         "<CloseOnOutsideClick>true</CloseOnOutsideClick>", "<TimeForBonusCountDown>3</TimeForBonusCountDown>",
         "xml/framework.xml, line 31: the element TimeForBonusCountDown of TPopup is not known"},
        {"a misspelt property", c_Project, "<PauseFadeDuration>0.5</PauseFadeDuration>",
         "<PauseFadeDuraton>0.5</PauseFadeDuraton>",
         "xml/project.xml, line 5: the element PauseFadeDuraton of Properties is not known; did you mean "
         "PauseFadeDuration? It is not read."},
        {"a screen's property under another screen's", c_Project, "<BoxDistance>650</BoxDistance>",
         "<PauseFadeDuration>0.5</PauseFadeDuration>",
         "xml/project.xml, line 10: the element PauseFadeDuration of Properties is not known"},
        {"a count that is no whole number", c_Project, "<WrongClicksCount>5</WrongClicksCount>",
         "<WrongClicksCount>5.5</WrongClicksCount>",
         "xml/project.xml, line 16: WrongClicksCount holds '5.5', which is not a whole number; it is not read."},
        {"a count written with an exponent", c_Project, "<WrongClicksCount>5</WrongClicksCount>",
         "<WrongClicksCount>3e2</WrongClicksCount>",
         "xml/project.xml, line 16: WrongClicksCount holds '3e2', which is not a whole number; it is not read."},
        {"a fixed mode with the letter O", c_Values, "800x600,", "800x6OO,",
         "xml/framework.xml, line 5: FixedModes holds '800x6OO, 1024x768', which is not a list of window modes such "
         "as \"800x600, 1024x768\", none smaller than 320x240; it is not read."},
        {"a fixed mode too small to play", c_Values, "800x600,", "800x6,",
         "xml/framework.xml, line 5: FixedModes holds '800x6, 1024x768', which is not a list of window modes"},
        {"a fixed mode of a million pixels", c_Values, "800x600,", "800x1000000,",
         "xml/framework.xml, line 5: FixedModes holds '800x1000000, 1024x768', which is not a whole number from 1 to "
         "16384; it is used as written."},
        {"a range of a word", c_Values, "640-1280", "640-big",
         "xml/framework.xml, line 5: RangeX holds '640-big', which is not a range of window sizes such as "
         "\"640-1280\", two whole numbers other than 0; it is not read."},
        {"a range beyond any screen", c_Values, "640-1280", "640-99999",
         "xml/framework.xml, line 5: RangeX holds '640-99999', which is not a whole number from 1 to 16384; it is "
         "used as written."},
        {"a world of width 0", c_Values, "<Width>1024</Width>", "<Width>0</Width>",
         "xml/framework.xml, line 9: Width holds '0', which is not a number from 1 to 100000; it is not read."},
        {"a place with a word for its number", c_Values, "top 20", "top abc",
         "xml/framework.xml, line 17: Position holds 'left 10, top abc', which is not a place such as \"left 10, top "
         "20\", \"center\" or \"right -5, bottom 0\"; it is not read."},
        {"a misspelt keyword of a place", c_Values, "left 10", "lfet 10", "xml/framework.xml, line 17: Position holds"},
        {"a centre beyond its two numbers", c_Values, "<Center>0.5, 0</Center>", "<Center>0.5, 0, 1</Center>",
         "xml/framework.xml, line 18: Center holds '0.5, 0, 1', which is not a point of the object"},
        {"a click point with a semicolon", c_Values, "<ClickPoint>0, 0</ClickPoint>",
         "<ClickPoint>0; 0</ClickPoint>", "xml/framework.xml, line 23: ClickPoint holds '0; 0', which is not a place"},
        {"a penalty of 1e12 seconds", c_GameValues, "<PenaltyTime>3</PenaltyTime>",
         "<PenaltyTime>1e12</PenaltyTime>",
         "xml/project.xml, line 4: PenaltyTime holds '1e12', which is not a number from 0 to 60; it is not read."},
        {"a star pay that is a word", c_GameValues, "500, 500, 500", "500, lots, 500",
         "xml/project.xml, line 7: StarPoints holds '500, lots, 500', which is not a list of whole numbers separated "
         "by \",\"; it is not read."},
        {"an expert time that is a word", c_GameValues, "<Default>300, 400</Default>", "<Default>abc</Default>",
         "xml/project.xml, line 10: Default holds 'abc', which is not a list of whole numbers"},
        {"a world size with a letter", c_GameValues, "1360, 800", "1360, 8OO",
         "xml/project.xml, line 14: StandardSize holds '1360, 8OO', which is not a point (x, y); it is not read."},
        {"a location's size of three numbers", c_LocationValues, "<Dimensions>1360, 800</Dimensions>",
         "<Dimensions>1360, 800, 1</Dimensions>",
         "xml/locations/pond_settings.xml, line 2: Dimensions holds '1360, 800, 1', which is not a point (x, y)"},
        {"a particle placed by a word", c_LocationValues, "<Position>10, 20</Position>", "<Position>here</Position>",
         "xml/locations/pond_settings.xml, line 5: Position holds 'here', which is not a point (x, y); it is not "
         "read."},
        {"a pivot far beyond the location", c_LocationValues, "<Pivot>1, 2</Pivot>", "<Pivot>1, 2e5</Pivot>",
         "xml/locations/pond_settings.xml, line 8: Pivot holds '1, 2e5', which is not a number from -100000 to "
         "100000; it is used as written."},
        {"a place's index below 0", c_LocationValues, "<PositionIndex>1<", "<PositionIndex>-1<",
         "xml/locations/pond_settings.xml, line 8: PositionIndex holds '-1', which is not a whole number from 0 to "
         "1000; the entry is not read."},
        {"a place's index of a fraction", c_LocationValues, "<PositionIndex>1<", "<PositionIndex>1.5<",
         "xml/locations/pond_settings.xml, line 8: PositionIndex holds '1.5', which is not a whole number; the entry "
         "is not read."},
        {"a place's index in hexadecimal", c_LocationValues, "<PositionIndex>1<", "<PositionIndex>0x1<",
         "xml/locations/pond_settings.xml, line 8: PositionIndex holds '0x1', which is not a whole number"},
        {"an attribute of a misspelt kind", c_LocationValues, "<pivot><Pivot>1, 2</Pivot></pivot>",
         "<pivto><Pivot>1, 2</Pivot></pivto>",
         "xml/locations/pond_settings.xml, line 8: the element pivto of Attributes is not known; did you mean pivot? "
         "It is not read."},
        {"a misspelt level twin", c_LevelTexts, "<Level2>\n<HOTask/>\n</Level2>", "<Levle2>\n<HOTask/>\n</Levle2>",
         "xml/text_levels.xml, line 12: the element Levle2 of Location1 is not known; did you mean Level1? It is not "
         "read."},
        {"a misspelt word task twin", c_LevelTexts, "<SearchTask1>\n<Plural>\n<Fish>fishes</Fish>\n</Plural>\n</SearchTask1>",
         "<SerachTask1>\n<Plural>\n<Fish>fishes</Fish>\n</Plural>\n</SerachTask1>",
         "xml/text_levels.xml, line 5: the element SerachTask1 of HOTask is not known; did you mean SearchTask1? It "
         "is not read."},
        {"a text key given twice", c_Texts, "<Empty />", "<Pause><EN>Halt</EN></Pause>",
         "xml/text_project.xml, line 8: Pause of Popups is given already (line 3); both are read, the texts of this "
         "one replacing those given already."},
        {"a group of texts given twice", c_Texts, "</Popups>", "</Popups><Popups><Empty /></Popups>",
         "xml/text_project.xml, line 9: Popups of Texts is given already (line 2); both are read, the texts of this "
         "one replacing those given already."},
        {"an ALL given twice", c_Texts, "<DE>Pause</DE>", "<ALL>y</ALL>",
         "xml/text_project.xml, line 6: ALL of Pause is given already (line 5); this one counts, the earlier one is "
         "not read."},
        {"a language given twice", c_Texts, "<ALL>x</ALL>", "<EN>Halt</EN>",
         "xml/text_project.xml, line 6: EN of Pause is given already (line 4); the first counts, this one is not "
         "read."},
        {"a text id given twice in the vocabulary", c_Vocabulary, "<ID2>\n<EN>Key</EN>\n</ID2>",
         "<ID1>\n<EN>Key</EN>\n</ID1>",
         "xml/text_objects.xml, line 6: ID1 of Texts is given already (line 2); this one counts, the earlier one is "
         "not read."},
        {"a language given twice in the vocabulary", c_Vocabulary, "<DE>Tasse</DE>", "<EN>Mug</EN>",
         "xml/text_objects.xml, line 4: EN of ID1 is given already (line 3); this one counts, the earlier one is not "
         "read."},
        {"a tool key in lower case", c_Project, "<Cost>400</Cost>", "<cost>400</cost>",
         "xml/project.xml, line 21: the element cost of tool_1 is not known; did you mean Cost? It is not read."},
        {"a misspelt trophy key among the game's settings", c_Project, "<UsedTool>tool_1</UsedTool>",
         "<UsedTol>tool_1</UsedTol>",
         "xml/project.xml, line 26: the element UsedTol of Helper is not known; did you mean UsedTool? It is not "
         "read."},
        {"a box's price for a box the catalogue lacks", c_ProjectTables, "<box_pond>250</box_pond>",
         "<box_pnd>250</box_pnd>",
         "xml/project.xml, line 5: the element box_pnd of BoxUnlockCost names no box; did you mean box_pond?"},
        {"a location's times for a location the catalogue lacks", c_ProjectTables, "<pond>45</pond>",
         "<attic>45</attic>", "xml/project.xml, line 9: the element attic of LevelExpirationTime names no location."},
        {"a gift box the catalogue lacks", c_ProjectTables, "box_pond</GiftBoxes>", "box_pnd</GiftBoxes>",
         "xml/project.xml, line 11: GiftBoxes holds 'box_pnd', which names no box; did you mean box_pond?"},
    };
    // Every kind's sound document must pass unchanged before any case runs. This ensures that each
    // case's single warning can only come from its planted change. A new kind must be added to
    // this list to be covered.
    for (const DocumentKind * kind : {&c_Sounds, &c_AtlasIndex, &c_SpriteAtlas, &c_Animations, &c_Catalogue, &c_Levels,
                                      &c_Extension, &c_Quads, &c_Texts, &c_Vocabulary, &c_Trophies, &c_Framework, &c_Project,
                                      &c_ProjectTables, &c_Values, &c_GameValues, &c_LocationValues, &c_LevelTexts}) {
        const auto root = zyn::test::ParseXml(kind->sound);
        // Names from elsewhere, such as boxes, tools or languages, are passed in so that
        // references can be resolved. They are empty for most kinds.
        const std::vector<std::string> found = zyn::XmlFactory::ApplySchema(*root, kind->schema, kind->file, kind->given);
        // gtest evaluates the streamed message only when the expectation fails, so front() is
        // reached only when found is non-empty.
        EXPECT_TRUE(found.empty()) << kind->file << ": " << found.front();
    }
    for (const Case & planted : cases) {
        // Labels any failure below with the case's description, because the cases share one loop.
        SCOPED_TRACE(planted.what);
        std::string text = planted.kind.sound;
        const std::size_t at = text.find(planted.from);
        // Stops the case when from is missing. Without this check, replace at npos would throw
        // std::out_of_range, and a sound document edited without updating its cases would fail
        // without saying why.
        ASSERT_NE(at, std::string::npos);
        // Replaces the first occurrence only. For example, "800x600," matches only the first mode
        // in "800x600, 1024x768", leaving 1024x768 valid.
        text.replace(at, std::string(planted.from).size(), planted.to);
        const std::vector<std::string> found = zyn::XmlFactory::ApplySchema(
            *zyn::test::ParseXml(text), planted.kind.schema, planted.kind.file, planted.kind.given);
        // Exactly one warning is required, so a planted change must not set off a second one. The
        // guard on empty avoids calling front() when the failure is that no warning came at all.
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? std::string() : found.front());
        // A result of 0 from find means the expected text starts the warning. This makes the file,
        // the line and the wording all exact, while whatever follows the expected text is left
        // free.
        EXPECT_EQ(found[0].find(planted.warning), 0u) << found[0];
    }
}

// The schema of a file of an xml folder; null for files that have none.
const zyn::XmlSchema * SchemaOf(const fs::path & xml, const fs::path & file)
{
    // generic_string uses "/" as the separator on every platform, so the prefix tests below can
    // look for "locations/". For example, ".../xml/locations/pond.xml" becomes
    // "locations/pond.xml".
    const std::string relative = fs::relative(file, xml).generic_string();
    // Exact names of the top-level documents, each mapped to the schema that its readers use. A
    // name that matches none of them falls through to the prefix tests below.
    if (relative == "levels.xml") {
        return &GameDataSchemas::Levels();
    }
    if (relative == "locations.xml") {
        return &GameDataSchemas::LocationCatalogue();
    }
    if (relative == "sfx.xml") {
        return &zyn::EngineDataSchemas::SoundCatalogue();
    }
    if (relative == "animations.xml") {
        return &zyn::EngineDataSchemas::ScreenAnimations();
    }
    if (relative == "framework.xml") {
        return &GameDataSchemas::FrameworkSettings();
    }
    if (relative == "project.xml") {
        return &GameDataSchemas::ProjectSettings();
    }
    // Must come before the "text_" prefix test below, which would otherwise give the level texts
    // the general texts schema.
    if (relative == "text_levels.xml") {
        return &GameDataSchemas::LevelTexts();
    }
    // rfind with start position 0 can only match at position 0, so this is a starts-with test.
    // text_project.xml and text_objects.xml both get Texts.
    if (relative.rfind("text_", 0) == 0) {
        return &zyn::EngineDataSchemas::Texts();
    }
    // Files outside locations/, and quads or extension files inside it, get no schema here, and
    // the walk skips them.
    if (relative.rfind("locations/", 0) != 0 || relative.find("_quads") != std::string::npos ||
        relative.find("_ext.xml") != std::string::npos) {
        return nullptr;
    }
    // 13 is the length of "_settings.xml". For example, "locations/pond_settings.xml" ends with it
    // and gets LocationSettings, while "locations/pond.xml" gets LocationDescription. The size
    // test keeps size() - 13 from wrapping around for a shorter name.
    const bool settings = relative.size() > 13 && relative.compare(relative.size() - 13, 13, "_settings.xml") == 0;
    return settings ? &GameDataSchemas::LocationSettings() : &GameDataSchemas::LocationDescription();
}

// Checks every file of the folder that has a schema; answers how many were checked.
int ExpectNoMistakes(const fs::path & xml)
{
    // Counts only the files that get a schema, not every entry that is visited.
    int checked = 0;
    // Recursive, so location documents in subfolders are reached. The order of entries is
    // unspecified, but each file is checked on its own, so the order does not matter.
    for (const auto & entry : fs::recursive_directory_iterator(xml)) {
        // Directories and other entries that are not regular files get no schema and are skipped.
        const zyn::XmlSchema * schema = entry.is_regular_file() ? SchemaOf(xml, entry.path()) : nullptr;
        if (!schema) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        // Each file is parsed separately, so a mistake in one file cannot hide the mistakes of
        // another.
        const auto root = zyn::test::ParseXml(zyn::test::ReadWholeFile(entry.path().string()));
        // The languages of the demonstration's game, which the guide's keeps.
        const std::vector<std::string> mistakes = zyn::XmlFactory::ApplySchema(
            *root, *schema, entry.path().filename().string(), {{"language", {"EN", "DE"}}});
        // As above, front() is evaluated only when the expectation fails, that is, when mistakes
        // is non-empty.
        EXPECT_TRUE(mistakes.empty()) << mistakes.front();
        ++checked;
    }
    // Returned so that callers can expect how many files were actually checked. A wrong path or a
    // renamed file would otherwise pass with nothing checked.
    return checked;
}

// Checks every described document that ships with the game's demonstration data, with no given
// names besides the two languages.
TEST(GameDataSchemasTest, TheDemonstrationDataHoldsOnlyDescribedNames)
{
    // The demonstration data is looked for inside the build tree, under the folder that
    // BuildFolder answers.
    const fs::path xml = zyn::test::BuildFolder() / "brimdata/GameData/xml";
    // A missing folder stops the test here with the path printed. Without this check,
    // recursive_directory_iterator would throw filesystem_error on the missing path.
    ASSERT_TRUE(fs::is_directory(xml)) << xml;
    // levels.xml, locations.xml, sfx.xml, animations.xml, framework.xml, project.xml, four
    // text documents and a description and settings for each box and location.
    EXPECT_GE(ExpectNoMistakes(xml), 10 + 2 * 2);
}

// The names of the children of the element at the path.
std::vector<std::string> ChildNames(const zyn::XmlNode & root, const char * path)
{
    std::vector<std::string> names;
    zyn::RefCounterPtr<zyn::XmlNode> node;
    // GetChild fills node through its out parameter and answers whether the path exists. A missing
    // element therefore gives an empty list instead of a failure.
    if (root.GetChild(path, node)) {
        // Walks the direct children in document order. Their names are collected as they stand,
        // including any repeats.
        for (auto child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
            names.push_back(child->GetName());
        }
    }
    return names;
}

// Resolves the trophies' references against the real catalogue and the real tool list, which the
// whole-document walk cannot do because it gives no box or tool names.
TEST(GameDataSchemasTest, TheDemonstrationTrophiesNameBoxesAndToolsThatExist)
{
    const fs::path xml = zyn::test::BuildFolder() / "brimdata/GameData/xml";
    const auto catalogue = zyn::test::ParseXml(zyn::test::ReadWholeFile((xml / "locations.xml").string()));
    std::vector<std::string> boxes;
    // Only the root's direct children named Location count as boxes. Locations nested inside a
    // box, like pond within box_pond in the catalogue above, are not boxes.
    for (auto box = catalogue->GetFirstChild(); box; box = box->GetNextSibling()) {
        if (box->GetName() == "Location") {
            boxes.push_back(box->GetString("Name", std::string()));
        }
    }
    const auto project = zyn::test::ParseXml(zyn::test::ReadWholeFile((xml / "project.xml").string()));
    zyn::RefCounterPtr<zyn::XmlNode> trophies;
    ASSERT_TRUE(project->GetChild("Trophies", trophies));
    // Guards against a trophy list that is empty or cut short, on which the check below would pass
    // with nothing to check.
    ASSERT_GE(trophies->GetChildrenCount(false), 10u);
    // CheckPart checks the single Trophies element against the trophy schema. The tools are the
    // element names under the project's Tools, as in c_Project, where tool_1 is a child of Tools.
    const std::vector<std::string> mistakes = zyn::XmlFactory::CheckPart(
        *trophies, GameDataSchemas::Trophies(), "project.xml", {{"box", boxes}, {"tool", ChildNames(*project, "Tools")}});
    EXPECT_TRUE(mistakes.empty()) << mistakes.front();
}

// Every object list of the element and below it, each outermost one once (its own nested lists
// are checked with it).
void GatherObjectLists(const zyn::RefCounterPtr<zyn::XmlNode> & node, std::vector<zyn::RefCounterPtr<zyn::XmlNode>> & out)
{
    for (zyn::RefCounterPtr<zyn::XmlNode> child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        // A TObjects element is taken whole and is not descended into. Lists nested within it are
        // checked as part of it and are never collected a second time.
        if (child->GetName() == "TObjects") {
            out.push_back(child);
        } else {
            // Any other element is searched recursively, so lists at any depth below screens,
            // popups or panels are found.
            GatherObjectLists(child, out);
        }
    }
}

// The object lists of the demonstration's settings documents, and the groups that the
// framework's root holds for the cursor and the music, name only what the object types read.
TEST(GameDataSchemasTest, TheDemonstrationObjectListsHoldOnlyDescribedNames)
{
    const fs::path xml = zyn::test::BuildFolder() / "brimdata/GameData/xml";
    // One schema rooted at TObjects, built by WithTObjects with no extra entries, serves for every
    // list in both files.
    const zyn::XmlSchema lists("TObjects", zyn::TObjectSchemas::WithTObjects({}));
    std::size_t checked = 0;
    for (const char * file : {"project.xml", "framework.xml"}) {
        SCOPED_TRACE(file);
        const auto root = zyn::test::ParseXml(zyn::test::ReadWholeFile((xml / file).string()));
        std::vector<zyn::RefCounterPtr<zyn::XmlNode>> found;
        // The search starts at the root's children, so it only collects TObjects elements below
        // the root.
        GatherObjectLists(root, found);
        for (const zyn::RefCounterPtr<zyn::XmlNode> & list : found) {
            // Each list is checked on its own with no given names, and warnings carry the bare
            // file name.
            const std::vector<std::string> mistakes = zyn::XmlFactory::CheckPart(*list, lists, file);
            EXPECT_TRUE(mistakes.empty()) << mistakes.front();
        }
        // Counts lists, not files, toward the minimum that is expected after the loop.
        checked += found.size();
    }
    // Every screen and popup has one, and so have the crash reporter's pages and the panels.
    EXPECT_GE(checked, 20u);
    // framework.xml is parsed again for the two groups at its root, which the list walk above does
    // not reach, because they are not named TObjects.
    const auto framework = zyn::test::ParseXml(zyn::test::ReadWholeFile((xml / "framework.xml").string()));
    // Each type is held as a std::string so that "*:" + type below joins strings. Adding a literal
    // to a const char * would not compile.
    for (const std::string type : {"TCursor", "TMusic"}) {
        SCOPED_TRACE(type);
        zyn::RefCounterPtr<zyn::XmlNode> group;
        // Both groups must be present at the framework's root, or the case stops here.
        ASSERT_TRUE(framework->GetChild(type, group));
        // A schema rooted at the group's own name, extended by WithTObjects with one holder entry
        // that is built from the type.
        const zyn::XmlSchema groups(
            type, zyn::TObjectSchemas::WithTObjects({zyn::XmlSchemaElement::Holder(type, {"*:" + type + " object"})}));
        const std::vector<std::string> mistakes = zyn::XmlFactory::CheckPart(*group, groups, "framework.xml");
        EXPECT_TRUE(mistakes.empty()) << mistakes.front();
    }
}

// The engine's screens that the tests share (its framework.xml and texts).
TEST(GameDataSchemasTest, TheSharedTestScreensHoldOnlyDescribedNames)
{
    // The shared test data folder must hold exactly two files that get a schema. Adding a
    // described file there changes this count.
    EXPECT_EQ(ExpectNoMistakes(fs::path(VELMO_TEST_DATA_DIR) / "game/xml"), 2);
}

TEST(GameDataSchemasTest, TheGuidesFilesHoldOnlyDescribedNames)
{
    // The guide's first-location folder must hold exactly eight files that get a schema. The exact
    // count fails the test if a file is renamed out of SchemaOf's reach.
    EXPECT_EQ(ExpectNoMistakes(fs::path(VELMO_DOCS_DIR) / "first-location/xml"), 4 + 4);
}

} // namespace
} // namespace TarnelCore
