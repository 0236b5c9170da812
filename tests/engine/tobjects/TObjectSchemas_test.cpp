/*
 * Checks the XML schemas that TObjectSchemas gives for object lists in two ways. Settings() builds
 * a project schema from the group entries, TObjects and a Tooltips holder. Check runs
 * XmlFactory::CheckPart against it under the name p.xml and returns the warnings: a document with
 * keys of every type must yield none, each planted mistake exactly one, and a misspelt key in a
 * root group one. The last test registers a schema with the settings loader and loads an object of
 * nearly every type through TObjectList. It expects no error for the keys the readers ask for, and
 * one for a lookup the schema leaves out.
 */
#include "engine/tobjects/TObjectSchemas.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObject.h"
#include "engine/tobjects/TObjectList.h"
#include "support/LogCapture.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

// A settings document as the settings schemas make one: groups by the root, object lists
// and tooltips below it.
const XmlSchema & Settings()
{
    // children is built on each call, but only the first call's copy reaches the static schema.
    std::vector<std::string> children = TObjectSchemas::GroupEntries();
    children.push_back("TObjects");
    children.push_back("Tooltips");
    // WithTObjects adds the object-list elements to these holders; the Tooltips holder takes
    // children of any name, each checked as a Tooltip.
    static const XmlSchema schema(
        "project", TObjectSchemas::WithTObjects({XmlSchemaElement::Holder("project", children),
                                                 XmlSchemaElement::Holder("Tooltips", {"*:Tooltip"})}));
    return schema;
}

// Returns the warnings of checking one document against the project schema; an empty vector means
// the document passed.
std::vector<std::string> Check(const std::string & text)
{
    // The name p.xml only labels the warnings; every expected warning starts with it and a line
    // number.
    return XmlFactory::CheckPart(*test::ParseXml(text), Settings(), "p.xml");
}

// An object of every type with keys that its reader reads, its nested parts, platform
// variants and the defaults of a group.
const char c_EveryType[] = R"(<project>
<TCursor><CursorStd><Source>gfx/cursor</Source><ClickPoint>3, 4</ClickPoint>
  <ClickParticleEffect><Source>fx/click.pyro</Source></ClickParticleEffect>
  <ObjectClickParticleEffect><TButton><Source>fx/b.pyro</Source><Scale>1.5</Scale></TButton></ObjectClickParticleEffect>
</CursorStd></TCursor>
<TMusic><MainMusic>music_main</MainMusic></TMusic>
<TButton><LongPress>0.7</LongPress></TButton>
<Tooltips><Game><BindingPos>right</BindingPos><Properties><ShowDelay>0.5</ShowDelay></Properties>
  <TObjects><TText><Text><Source>gfx/fonts/Main</Source></Text></TText></TObjects></Game></Tooltips>
<TObjects>
  <TObjects><TImage><Deep><Source>gfx/a</Source></Deep></TImage></TObjects>
  <TPanel>
    <TPanel><BackgroundColor>203040</BackgroundColor></TPanel>
    <Board copy_contents="Screens/Menu/TObjects/TPanel/Other">
      <Width>400</Width><Height_iOS>300</Height_iOS><ClickArea>true</ClickArea><Position>center 0, top 10</Position>
      <TText><Title><Source>gfx/fonts/Main</Source><TextId>Title</TextId></Title></TText>
      <TObjects><TButton><OK><Source>gfx/ok</Source></OK></TButton></TObjects>
      <Properties><ToolFontActive>gfx/fonts/A</ToolFontActive><HOMask>mask</HOMask></Properties>
      <Samples><Offset>51</Offset><ToolImage><Source>gfx/tools</Source></ToolImage>
        <ApplyToolButton><Source>gfx/apply</Source><Caption><Source>gfx/fonts/S</Source><Text>0</Text></Caption></ApplyToolButton>
        <ToolIsActive><Source>fx/active.pyro</Source></ToolIsActive></Samples>
      <Tools>tool_1,tool_2</Tools>
      <Dropdown><Source>gfx/row</Source><Position>left 0, top 0</Position></Dropdown>
    </Board>
  </TPanel>
  <TScrollPanel><List><Width>300</Width><Height>200</Height><ScrollSpeed>40</ScrollSpeed><AutoArrange>1</AutoArrange>
    <ObjectsAutoOffset>8</ObjectsAutoOffset><TObjects/></List></TScrollPanel>
  <TImage><Back><Source_Android>gfx/back</Source_Android><Sprite>s</Sprite><Frames>4</Frames><StartFrame>2</StartFrame>
    <CenterXY>right -10, bottom 100000</CenterXY><Scale>-1, 100</Scale><RotationCenter>right, bottom</RotationCenter><RotateAngle>30</RotateAngle><Alpha>0.5</Alpha>
    <AlphaBlending>false</AlphaBlending><Optional>1</Optional><Platform>PC</Platform></Back></TImage>
  <TPackedImage><Map><Source>gfx/map</Source><AtlasSource>gfx/quads</AtlasSource><WithOpaqueMask>1</WithOpaqueMask>
    <MinTileSize>128</MinTileSize></Map></TPackedImage>
  <TTiledImage><Wide><Source>gfx/wide</Source><MaxTileSize>512</MaxTileSize></Wide></TTiledImage>
  <TSpriteAni><Fire><Source>gfx/fire</Source><FrameRate>12</FrameRate><LoopDelay>1, 2</LoopDelay>
    <Sound><Event>fire</Event><PlayOnLoad>true</PlayOnLoad></Sound></Fire></TSpriteAni>
  <TParticleEmitter><Sparks><Source>fx/s.pyro</Source><EmitterName>e</EmitterName><Scale>2</Scale>
    <TravelPath>0,0,10,10</TravelPath><TravelSpeed>5</TravelSpeed><StartOnEarn>true</StartOnEarn>
    <Sound>sparks</Sound></Sparks></TParticleEmitter>
  <TText><Label><Source>gfx/fonts/Main</Source><Text>Hi</Text><HAlignment>center</HAlignment><WordWrap>0</WordWrap>
    <Color>ff0000</Color><ChangeCenter>0.5, 0.5</ChangeCenter><LoadOnDemand>true</LoadOnDemand></Label></TText>
  <TFlyingText><Fly><Source>gfx/fonts/Main</Source><FlySpeed>0, -20</FlySpeed><FadeSpeed>0.5</FadeSpeed></Fly></TFlyingText>
  <TMessage><Quit><Buttons>yes,no</Buttons><DefaultButton>no</DefaultButton><Header><TextId>Q</TextId></Header>
    <Message/></Quit></TMessage>
  <TButton><Play><Source>gfx/play</Source><Frames>2</Frames><SourceMask>rect:10, 10</SourceMask><Grayed>false</Grayed>
    <Caption><Source>gfx/fonts/Main</Source><TextId>Play</TextId><PressedPosition>1, 1</PressedPosition></Caption>
    <SoundMouseover><Event>over</Event></SoundMouseover><SoundPressed>press</SoundPressed></Play></TButton>
  <TCheckBox><Music><Source>gfx/box</Source><_trueFrames>2</_trueFrames><_falseSourceMask>m</_falseSourceMask>
    <MusicFadeTime>2</MusicFadeTime></Music></TCheckBox>
  <TSlider><Volume><Source>gfx/thumb</Source><Width>200</Width><Orientation>vertical</Orientation></Volume></TSlider>
  <TEdit><Name><Source>gfx/fonts/Main</Source><Cursor><Source>gfx/caret</Source></Cursor><WhiteList>a-z</WhiteList>
    </Name></TEdit>
  <TSound><Click><Event>click</Event></Click><Bell>bell</Bell></TSound>
  <TVideo><Intro><Source>video/intro.ogv</Source><Width>640</Width><FitToScreen>true</FitToScreen><Loop>1</Loop>
    </Intro></TVideo>
</TObjects>
</project>)";

TEST(TObjectSchemasTest, EveryTypeWithItsKeysIsDescribed)
{
    // Boundary values in the document must pass: bottom 100000 is the top of the -100000 to 100000
    // range for places, and a Scale of -1, 100 stays within -100 to 100. Platform suffixes such as
    // Height_iOS and Source_Android, and the check box's _true and _false prefixed keys, are known
    // as well.
    const std::vector<std::string> found = Check(c_EveryType);
    // The message is streamed only when the expectation fails, which needs at least one warning,
    // so front() is taken only on a non-empty vector.
    EXPECT_TRUE(found.empty()) << found.front();
}

// Each mistake alone in a small object list: one warning, naming the line and the nearest
// name where one is near.
TEST(TObjectSchemasTest, EachMistakeInAnObjectIsNamed)
{
    struct Case {
        const char * what;
        const char * list;
        const char * warning;
    };
    // Keys are judged by the type that holds them: FlySpeed is known on TFlyingText but not on
    // TText, Event inside a button's SoundMouseover but not on the button, and a caption's keys
    // only inside Caption. The ranges include their ends: 100001 and -101 fall outside, while
    // 100000 passed in the full document. Each expected text is the whole warning or its start, so
    // what follows it is left unchecked.
    const Case cases[] = {
        {"a misspelt key", "<TText><A><Postion>1, 2</Postion></A></TText>",
         "p.xml, line 3: the element Postion of A is not known; did you mean Position? It is not read."},
        {"the wrong case", "<TImage><A><source>gfx/a</source></A></TImage>",
         "p.xml, line 3: the element source of A is not known; did you mean Source? It is not read."},
        {"a key of another type", "<TText><A><FlySpeed>0, 1</FlySpeed></A></TText>",
         "p.xml, line 3: the element FlySpeed of A is not known"},
        {"a platform no reader knows", "<TText><A><Position_Mac>1, 2</Position_Mac></A></TText>",
         "p.xml, line 3: the element Position_Mac of A is not known"},
        {"a flag written yes", "<TText><A><WordWrap>yes</WordWrap></A></TText>",
         "p.xml, line 3: WordWrap holds 'yes', which is not a flag"},
        {"a size that is no number", "<TPanel><A><Width>wide</Width></A></TPanel>",
         "p.xml, line 3: Width holds 'wide', which is not a number"},
        {"a fraction of a video's size", "<TVideo><A><Height_iOS>240.5</Height_iOS></A></TVideo>",
         "p.xml, line 3: Height_iOS holds '240.5', which is not a whole number; it is not read."},
        {"a sound's key on its button", "<TButton><A><Event>click</Event></A></TButton>",
         "p.xml, line 3: the element Event of A is not known"},
        {"a caption's key on its button", "<TButton><A><HyperlinkStyle>1</HyperlinkStyle></A></TButton>",
         "p.xml, line 3: the element HyperlinkStyle of A is not known"},
        {"a text id on the message", "<TMessage><A><TextId>Q</TextId></A></TMessage>",
         "p.xml, line 3: the element TextId of A is not known"},
        {"a misspelt key in a panel's nested list",
         "<TPanel><A><TObjects><TText><B><Alhpa>1</Alhpa></B></TText></TObjects></A></TPanel>",
         "p.xml, line 3: the element Alhpa of B is not known; did you mean Alpha? It is not read."},
        {"a tooltip's key on a panel", "<TPanel><A><BindingPos>right</BindingPos></A></TPanel>",
         "p.xml, line 3: the element BindingPos of A is not known"},
        {"a misspelt type", "<TTxt><A/></TTxt>",
         "p.xml, line 3: the element TTxt of TObjects is not known; did you mean TText? It is not read."},
        {"an attribute no reader reads", "<TText><A copy_content=\"x\"/></TText>",
         "p.xml, line 3: the attribute copy_content of A is not known; did you mean copy_contents? It is not read."},
        // The numbers of a text that its reader splits its own way, each held to its row.
        {"a place far beyond the world", "<TText><A><Position>right 200000, top 0</Position></A></TText>",
         "p.xml, line 3: Position holds 'right 200000, top 0', which is not a number from -100000 to 100000; it is "
         "used as written."},
        {"one offset for both axes", "<TImage><A><Translation_iOS>abs -1e6</Translation_iOS></A></TImage>",
         "p.xml, line 3: Translation_iOS holds 'abs -1e6', which is not a number from -100000 to 100000"},
        {"a translation far below alone", "<TImage><A><Translation>0, 200000</Translation></A></TImage>",
         "p.xml, line 3: Translation holds '0, 200000', which is not a number from -100000 to 100000; it is used "
         "as written."},
        {"a translation far up after its word", "<TText><A><Translation>abs 5, abs -100001</Translation></A></TText>",
         "p.xml, line 3: Translation holds 'abs 5, abs -100001', which is not a number from -100000 to 100000"},
        {"a picture's centre", "<TImage><A><CenterXY>center 0, bottom 100001</CenterXY></A></TImage>",
         "p.xml, line 3: CenterXY holds 'center 0, bottom 100001', which is not a number from -100000 to 100000"},
        {"a scale of a thousand", "<TImage><A><Scale>1, 1000</Scale></A></TImage>",
         "p.xml, line 3: Scale holds '1, 1000', which is not a number from -100 to 100; it is used as written."},
        {"a centre of a fraction far outside", "<TText><A><ChangeCenter>right 500, 0</ChangeCenter></A></TText>",
         "p.xml, line 3: ChangeCenter holds 'right 500, 0', which is not a number from -100 to 100"},
        {"a turning point far outside", "<TImage><A><RotationCenter>-101</RotationCenter></A></TImage>",
         "p.xml, line 3: RotationCenter holds '-101', which is not a number from -100 to 100"},
        {"a caption's place", "<TButton><A><Caption><GrayedPosition>0, 1e7</GrayedPosition></Caption></A></TButton>",
         "p.xml, line 3: GrayedPosition holds '0, 1e7', which is not a number from -100000 to 100000"},
        {"a checked look's mask", "<TCheckBox><A><_trueMaskPosition>abs 0, abs 200000</_trueMaskPosition></A></TCheckBox>",
         "p.xml, line 3: _trueMaskPosition holds 'abs 0, abs 200000', which is not a number from -100000 to 100000"},
        {"a cursor's point", "<TCursor><A><ClickPoint>-200000, 0</ClickPoint></A></TCursor>",
         "p.xml, line 3: ClickPoint holds '-200000, 0', which is not a number from -100000 to 100000"},
        {"a place that does not read", "<TText><A><Position>left 0x10, top 0</Position></A></TText>",
         "p.xml, line 3: Position holds 'left 0x10, top 0', which is not a place such as"},
    };
    for (const Case & planted : cases) {
        SCOPED_TRACE(planted.what);
        const std::vector<std::string> found =
            Check(std::string("<project>\n<TObjects>\n") + planted.list + "\n</TObjects>\n</project>");
        // Exactly one warning is expected, so a mistake that also set off a second warning would
        // fail here.
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? std::string() : found.front());
        EXPECT_NE(found[0].find(planted.warning), std::string::npos) << found[0];
    }
}

// The groups that a settings document's root holds are checked as the lists' are.
TEST(TObjectSchemasTest, TheRootsGroupsAreChecked)
{
    const std::vector<std::string> found =
        Check("<project>\n<TCursor><CursorStd><Source>c</Source>\n<ClickPiont>1, 1</ClickPiont></CursorStd></TCursor>"
              "\n</project>");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "p.xml, line 3: the element ClickPiont of CursorStd is not known; did you mean ClickPoint? It "
                        "is not read.");
}

// An object of every type but the video (a movie is the media tests' to make), with keys of
// each part that their readers read, on the standard screens' pictures and font and an effect.
const char c_Loaded[] = R"(<checked_objects><TObjects>
  <TPanel><Box><Width>200</Width><Height>100</Height><BackgroundColor>203040</BackgroundColor>
    <TImage><Inner><Source>gfx/buttons/ok_s</Source></Inner></TImage>
    <TObjects><TText><Note><Source>gfx/fonts/Fixed</Source><Text>n</Text></Note></TText></TObjects></Box></TPanel>
  <TScrollPanel><Scroll><Width>200</Width><Height>100</Height><AutoArrange>true</AutoArrange>
    <TObjects><TImage><Row><Source>gfx/buttons/no_s</Source></Row></TImage></TObjects></Scroll></TScrollPanel>
  <TImage><Image><Source>gfx/buttons/ok_s</Source><CenterXY>4, 4</CenterXY><Scale>2</Scale></Image></TImage>
  <TPackedImage><Packed><Source>gfx/loading/empty</Source><MaxTileSize>64</MaxTileSize></Packed></TPackedImage>
  <TTiledImage><Tiled><Source>gfx/loading/full</Source><MinTileSize>32</MinTileSize></Tiled></TTiledImage>
  <TSpriteAni><Ani><Source>gfx/buttons/yes_s</Source><FrameRate>10</FrameRate><LoopDelay>1, 2</LoopDelay>
    <Sound><Event>tick</Event></Sound></Ani></TSpriteAni>
  <TCursor><Pointer><Source>gfx/buttons/yes_s</Source><ClickPoint>2, 2</ClickPoint>
    <ClickParticleEffect><Source>fx/a.pyro</Source></ClickParticleEffect></Pointer></TCursor>
  <TParticleEmitter><Effect><Source>fx/a.pyro</Source><EmitterName>puff</EmitterName><Scale>2</Scale>
    <StartDelay>0.1-0.2</StartDelay><TravelPath>0, 0, 10, 10</TravelPath><Sound>puff</Sound></Effect>
  </TParticleEmitter>
  <TText><Label><Source>gfx/fonts/Fixed</Source><TextId>Label</TextId><HAlignment>center</HAlignment>
    <Color>ff0000</Color><ChangeCenter>0.5, 0.5</ChangeCenter></Label></TText>
  <TFlyingText><Fly><Source>gfx/fonts/Fixed</Source><Text>f</Text><FlySpeed>0, -20</FlySpeed></Fly></TFlyingText>
  <TMessage><Quit><Buttons>yes,no</Buttons><Header><TextId>framework/Q</TextId></Header></Quit></TMessage>
  <TButton><Button><Source>gfx/buttons/ok</Source><Grayed>false</Grayed>
    <Caption><Source>gfx/fonts/Fixed</Source><Text>OK</Text><PressedPosition>1, 1</PressedPosition></Caption>
    <SoundPressed><Event>press</Event></SoundPressed></Button></TButton>
  <TCheckBox><Check><Source>gfx/entry</Source><_trueFrames>1</_trueFrames></Check></TCheckBox>
  <TSlider><Slider><Source>gfx/buttons/ok</Source><Width>200</Width><Height>20</Height></Slider></TSlider>
  <TEdit><Edit><Source>gfx/fonts/Fixed</Source><Width>100</Width><Height>20</Height>
    <Cursor><Source>gfx/buttons/ok_s</Source></Cursor></Edit></TEdit>
  <TSound><Sound><Event>click</Event></Sound></TSound>
  <TMusic><Music>theme</Music></TMusic>
</TObjects></checked_objects>)";

// Whatever a type's reader asks of its object is described: a lookup of a name that the
// schema leaves out would be logged as an error.
TEST(TObjectSchemasTest, TheReadersAskOnlyForDescribedKeys)
{
    // StandardScreenData supplies the pictures and the Fixed font that the objects below name; the
    // texts document gives Label its text.
    test::StandardScreenData game;
    game.data.Write("xml/checked_objects.xml", c_Loaded);
    game.data.Write("xml/text_checked_objects.xml", "<texts><Label><ALL>Hello</ALL></Label></texts>");
    // The effect file holds one emitter named puff, the name the particle emitter object asks for.
    game.data.Write("fx/a.pyro", test::PyroFile(test::EffectEmitter("puff", {"burst 5", "rate 0", "life 1 1"})));
    // The loader keeps the schema, so it lives as long as the process.
    static const XmlSchema schema("checked_objects",
                                  TObjectSchemas::WithTObjects({XmlSchemaElement::Holder("checked_objects", {"TObjects"})}));
    // Registering the schema under the document's name checks lookups in that document against it,
    // which turns a key it leaves out into a logged error.
    ResourceLoader::Instance().Settings().SetSchema("checked_objects", schema);
    test::ScreenSetup setup;
    const RefCounterPtr<Screen> screen(new Screen(*setup.context));
    // Records are captured from here on, so only those of the load and of the lookup below are
    // counted.
    const test::LogCapture log;
    const RefCounterPtr<TObjectList> list =
        TObjectList::Create(*screen, XmlPath("checked_objects/TObjects"), ProgressInfo::NoProgress());
    // Seventeen is one per top-level object; the objects inside the panel and the scroll panel are
    // not entries of this list.
    EXPECT_EQ(list->GetObjectVector().size(), 17u);
    const std::vector<std::string> errors = log.Texts(e_LogRecord::Error);
    // As above, front() is reached only when errors holds something.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const std::string & warning : log.Texts(e_LogRecord::Warning)) {
        // Warnings from elsewhere are allowed, but none may point into checked_objects.xml.
        EXPECT_EQ(warning.find("checked_objects.xml"), std::string::npos) << warning;
    }

    // The lookups are checked indeed.
    RefCounterPtr<TObject> label;
    list->GetTypedObject("Label", label);
    // Nonsense is in no schema, so this lookup must add exactly one error naming it and the
    // object.
    label->GetObjectNode().GetString("Nonsense", std::string());
    ASSERT_EQ(log.Texts(e_LogRecord::Error).size(), errors.size() + 1);
    EXPECT_NE(log.Texts(e_LogRecord::Error).back().find("a reader asks for the element Nonsense of Label"),
              std::string::npos);
}

} // namespace
} // namespace zyn
