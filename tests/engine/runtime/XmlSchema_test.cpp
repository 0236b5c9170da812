#include "engine/runtime/XmlSchema.h"

#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "support/LogCapture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zyn {
namespace {

using test::ParseXml;

// A small document kind: a catalogue of numbered entries, each with a name, a count and a
// flag, notes of any name that begins with "Note", and a script whose inside is read
// elsewhere.
const XmlSchema & Catalogue()
{
    using E = XmlSchemaElement;
    static const XmlSchema schema("Catalogue", {
        E::Holder("Catalogue", {"Entry#", "Script", "Note*"}),
        E::Text("Note*"),
        E::Holder("Entry#", {"Name", "Count", "Enabled"}, {"id"}),
        E::Text("Name"),
        E::Text("Count", e_XmlText::Whole),
        E::Text("Enabled", e_XmlText::Flag),
        E::Open("Script"),
    });
    return schema;
}

// Each mistake alone in an otherwise sound document: one warning, naming the file, the line
// and what is wrong (with the nearest known name where one is near).
TEST(XmlSchemaTest, EachMistakeIsNamedWithItsLineAndTheNearestName)
{
    struct Case {
        const char * what;
        const char * entry;
        const char * warning;
    };
    const Case cases[] = {
        {"sound", "<Name>a</Name><Count>3</Count><Enabled>true</Enabled>", nullptr},
        {"a flag written 0", "<Enabled>0</Enabled>", nullptr},
        {"a misspelt element", "<Nmae>a</Nmae>",
         "c.xml, line 3: the element Nmae of Entry1 is not known; did you mean Name? It is not read."},
        {"letter case", "<name>a</name>",
         "c.xml, line 3: the element name of Entry1 is not known; did you mean Name? It is not read."},
        {"a missing letter", "<Enabld>true</Enabld>", "did you mean Enabled?"},
        {"nothing near", "<Colour>red</Colour>",
         "c.xml, line 3: the element Colour of Entry1 is not known; it is not read."},
        {"a count that is no number", "<Count>four</Count>",
         "c.xml, line 3: Count holds 'four', which is not a whole number; it is not read."},
        {"a fraction for a whole number", "<Count>2.5</Count>",
         "c.xml, line 3: Count holds '2.5', which is not a whole number; it is not read."},
        {"a count with blanks", "<Count> 12 </Count>", nullptr},
        {"a flag written no", "<Enabled>no</Enabled>",
         "c.xml, line 3: Enabled holds 'no', which is not a flag (true or false); it reads as false."},
        {"an attribute no reader reads", "<Name lang=\"en\">a</Name>",
         "c.xml, line 3: the attribute lang of Name is not known; it is not read."},
        {"an element in the wrong place", "<Script>x</Script>",
         "c.xml, line 3: the element Script of Entry1 is not known; it is not read."},
    };
    for (const Case & planted : cases) {
        SCOPED_TRACE(planted.what);
        const auto root = ParseXml(std::string("<Catalogue>\n<Entry1 id=\"1\">\n") + planted.entry +
                                   "\n</Entry1>\n<Script><Any><Thing/></Any></Script>\n</Catalogue>");
        const std::vector<std::string> found = XmlFactory::ApplySchema(*root, Catalogue(), "c.xml");
        if (!planted.warning) {
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(planted.warning), std::string::npos) << found[0];
    }
}

// The schema, a reader's own gate and the settings reader say a value that does not read in
// one wording: the same mistake met by each is one line of the log.
TEST(XmlSchemaTest, EveryPathNamesAValueThatDoesNotReadInOneWording)
{
    const auto root = ParseXml("<Catalogue>\n<Entry1 id=\"1\">\n<Count>four</Count>\n</Entry1>\n</Catalogue>");
    const std::vector<std::string> found = XmlFactory::ApplySchema(*root, Catalogue(), "c.xml");
    ASSERT_EQ(found.size(), 1u);
    const int value = 0;
    EXPECT_EQ(ValueMistake("c.xml, line 3", "Count", "four", ValueKind(value)), found[0]);
}

// A number of a key of the table of limits (DataLimits) is checked against them where the
// document's root is the table's: named with the limits and what its reader does with it.
TEST(XmlSchemaTest, ANumberOutsideItsLimitsIsNamedWithThem)
{
    using E = XmlSchemaElement;
    const XmlSchema project("project", {E::Holder("project", {"ClickPenalty"}),
                                        E::Holder("ClickPenalty", {"WrongClicksCount"}),
                                        E::Text("WrongClicksCount", e_XmlText::Whole)});
    const XmlSchema other("other", {E::Holder("other", {"WrongClicksCount"}),
                                    E::Text("WrongClicksCount", e_XmlText::Whole)});
    struct Case {
        const char * count;
        const char * warning;
    };
    for (const Case & c : {Case{"1", nullptr}, Case{"1000", nullptr},
                           Case{"0", "p.xml, line 3: WrongClicksCount holds '0', which is not a whole number from 1 "
                                     "to 1000; it is used as written."},
                           Case{"1001", "which is not a whole number from 1 to 1000"},
                           Case{"x", "p.xml, line 3: WrongClicksCount holds 'x', which is not a whole number; it is "
                                     "not read."}}) {
        SCOPED_TRACE(c.count);
        const std::vector<std::string> found = XmlFactory::ApplySchema(
            *ParseXml(std::string("<project>\n<ClickPenalty>\n<WrongClicksCount>") + c.count +
                      "</WrongClicksCount>\n</ClickPenalty>\n</project>"),
            project, "p.xml");
        if (!c.warning) {
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(c.warning), std::string::npos) << found[0];
    }
    EXPECT_TRUE(XmlFactory::ApplySchema(*ParseXml("<other><WrongClicksCount>0</WrongClicksCount></other>"), other,
                                        "o.xml")
                    .empty())
        << "the limits are those of the table's document";
}

// The two ends of "min-max" or a single number twice; none when the text is neither.
std::vector<double> NumbersOfRange(const std::string & text)
{
    const std::size_t dash = text.find('-');
    double low = 0.0;
    double high = 0.0;
    const bool read = FromXml(text.substr(0, dash), low) &&
                      (dash == std::string::npos ? FromXml(text, high) : FromXml(text.substr(dash + 1), high));
    return read ? std::vector<double>{low, high} : std::vector<double>();
}

// Each number of a list, a point or a range, and a number of an attribute, is held to the
// limits of its key, found by its name in the table's document or in the one that the element
// names.
TEST(XmlSchemaTest, EveryNumberOfAListAPointOrAnAttributeIsHeldToItsLimits)
{
    using E = XmlSchemaElement;
    const XmlSchema project("project", {E::Holder("project", {"StarPoints", "StandardSize"}),
                                        E::Text("StarPoints", e_XmlText::Wholes),
                                        E::Text("StandardSize", e_XmlText::Point)});
    const XmlSchema atlas("TextureAtlas", {E::Holder("TextureAtlas", {"*"}),
                                           E::Text("*", e_XmlText::Any, {{"x", e_XmlText::Whole}})});
    const XmlSchema timeline("animations", {E::Holder("animations", {"FrameTime"}),
                                            E::Text("FrameTime", e_XmlText::Number).LimitsOf("timeline")});
    // A time that its reader needs above 0, which takes a default for 0 or less.
    const XmlSchema search("project", {E::Holder("project", {"FadeTime"}), E::Text("FadeTime", e_XmlText::Number)});
    // A range "min-max" or a single number, read by a parser of the test's own.
    const auto reads = [](const std::string & text) { return NumbersOfRange(text).size() == 2; };
    const XmlSchema emitter("project", {E::Holder("project", {"StartDelay:TParticleEmitter StartDelay"}),
                                        E::Text("TParticleEmitter StartDelay").Reading("a range", reads, NumbersOfRange)});
    struct Case {
        const XmlSchema * schema;
        const char * text;
        const char * warning;
    };
    for (const Case & c :
         {Case{&project, "<project>\n<StarPoints>500, 1000, 2000</StarPoints>\n</project>", nullptr},
          Case{&project, "<project>\n<StarPoints>500, -1, 2000</StarPoints>\n</project>",
               "d.xml, line 2: StarPoints holds '500, -1, 2000', which is not a whole number from 0 to 1000000000; it "
               "is used as written."},
          Case{&project, "<project>\n<StandardSize>800, 1e9</StandardSize>\n</project>",
               "d.xml, line 2: StandardSize holds '800, 1e9', which is not a number from 0 to 100000"},
          Case{&atlas, "<TextureAtlas>\n<a x=\"16384\"/>\n</TextureAtlas>", nullptr},
          Case{&atlas, "<TextureAtlas>\n<a x=\"-5\"/>\n</TextureAtlas>",
               "d.xml, line 2: the attribute x of a holds '-5', which is not a whole number from 0 to 16384"},
          Case{&timeline, "<animations>\n<FrameTime>0.3</FrameTime>\n</animations>", nullptr},
          Case{&timeline, "<animations>\n<FrameTime>300</FrameTime>\n</animations>",
               "d.xml, line 2: FrameTime holds '300', which is not a number from 0 to 60; it is used as written."},
          // Whole numbers are read as their reader reads them: none rounds into its limits.
          Case{&project, "<project>\n<StarPoints>500, 500, 1000000001</StarPoints>\n</project>",
               "d.xml, line 2: StarPoints holds '500, 500, 1000000001', which is not a whole number from 0 to "
               "1000000000; it is used as written."},
          Case{&project, "<project>\n<StarPoints>500, 500, 1000000000</StarPoints>\n</project>", nullptr},
          // Each end of a range that its reader reads with a parser of its own.
          Case{&emitter, "<project>\n<StartDelay>0.5-60</StartDelay>\n</project>", nullptr},
          Case{&emitter, "<project>\n<StartDelay>0.5-86400</StartDelay>\n</project>",
               "d.xml, line 2: StartDelay holds '0.5-86400', which is not a number from 0 to 60; it is used as "
               "written."},
          Case{&emitter, "<project>\n<StartDelay>86400</StartDelay>\n</project>", "which is not a number from 0 to 60"},
          Case{&emitter, "<project>\n<StartDelay>soon</StartDelay>\n</project>",
               "d.xml, line 2: StartDelay holds 'soon', which is not a range; it is not read."},
          Case{&search, "<project>\n<FadeTime>0.01</FadeTime>\n</project>", nullptr},
          Case{&search, "<project>\n<FadeTime>60</FadeTime>\n</project>", nullptr},
          Case{&search, "<project>\n<FadeTime>0</FadeTime>\n</project>",
               "d.xml, line 2: FadeTime holds '0', which is not a number above 0, at most 60; 1 is used for 0 or "
               "less, a larger one as written."},
          Case{&search, "<project>\n<FadeTime>-2</FadeTime>\n</project>", "1 is used for 0 or less"},
          Case{&search, "<project>\n<FadeTime>61</FadeTime>\n</project>", "which is not a number above 0, at most 60"}}) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> found = XmlFactory::ApplySchema(*ParseXml(c.text), *c.schema, "d.xml");
        if (!c.warning) {
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(c.warning), std::string::npos) << found[0];
    }
}

TEST(XmlSchemaTest, AnotherRootAndAnAttributeOfAnotherCaseAreNamed)
{
    std::vector<std::string> found = XmlFactory::ApplySchema(*ParseXml("<catalogue/>"), Catalogue(), "c.xml");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "c.xml, line 1: the root element catalogue of the document is not known; did you mean "
                        "Catalogue? It is not read.");
    found = XmlFactory::ApplySchema(*ParseXml("<Catalogue>\n<Entry2 ID=\"x\"/></Catalogue>"), Catalogue(), "c.xml");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "c.xml, line 2: the attribute ID of Entry2 is not known; did you mean id? It is not read.");
}

// "#" stands for digits alone, "*" for any text, the empty one too.
TEST(XmlSchemaTest, NumberedAndPrefixedNames)
{
    const std::vector<std::string> found = XmlFactory::ApplySchema(
        *ParseXml("<Catalogue><Entry12/><Note/><Note_a/><Notes/>\n<Entry/><Entry1x/><Entry-1/></Catalogue>"),
        Catalogue(), "c.xml");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0],
              "c.xml, line 2: the element Entry of Catalogue is not known; did you mean Entry1? It is not read.");
    EXPECT_NE(found[1].find("the element Entry1x of Catalogue is not known"), std::string::npos) << found[1];
    EXPECT_NE(found[2].find("the element Entry-1 of Catalogue is not known"), std::string::npos) << found[2];
}

// A catalogue of sounds in groups of any name, nested as deep as wanted; a sound's keys, the
// values of the attributes of its files, and the sound that a default names are checked.
const XmlSchema & Sounds()
{
    using E = XmlSchemaElement;
    static const XmlSchema schema("sounds", {
        E::Holder("sounds", {"Default"}).Nesting(),
        E::Text("Default").ReferringTo("sound"),
        E::Text("Name").Defining("sound"),
        E::Text("File#", e_XmlText::Any, {{"volume", e_XmlText::Number}, {"loop", e_XmlText::Flag}}),
        E::Holder("*", {"Name", "File#", "Mixer"}).Nesting(),
        E::Text("Mixer").ReferringTo("mixer"),
    });
    return schema;
}

// Groups take any name; the keys of a sound do not. Attribute values are read as their kind;
// a reference names what the document defines or what the reader gives.
TEST(XmlSchemaTest, GroupsAttributeValuesAndReferences)
{
    struct Case {
        const char * what;
        const char * sound;
        const char * warning;
    };
    const Case cases[] = {
        {"sound", "<Name>bell_ring</Name><File1 volume=\"0.5\" loop=\"1\">b.ogg</File1><Mixer>music</Mixer>", nullptr},
        {"a misspelt key", "<Name>bell_ring</Name><Fiel1>b.ogg</Fiel1>",
         "s.xml, line 4: the element Fiel1 of bell is not known; did you mean File1? It is not read."},
        {"a volume that is no number", "<Name>bell_ring</Name><File1 volume=\"loud\">b.ogg</File1>",
         "s.xml, line 4: the attribute volume of File1 holds 'loud', which is not a number; it is not read."},
        {"a loop written yes", "<Name>bell_ring</Name><File1 loop=\"yes\">b.ogg</File1>",
         "s.xml, line 4: the attribute loop of File1 holds 'yes', which is not a flag (true or false); it reads as false."},
        {"a mixer that is not given", "<Name>bell_ring</Name><Mixer>musik</Mixer>",
         "s.xml, line 4: Mixer holds 'musik', which names no mixer; did you mean music?"},
        {"a default that names no sound", "<Name>gong</Name>",
         "s.xml, line 6: Default holds 'bell_ring', which names no sound."},
    };
    for (const Case & planted : cases) {
        SCOPED_TRACE(planted.what);
        const auto root = ParseXml(std::string("<sounds>\n<Ui><Bells>\n<bell>\n") + planted.sound +
                                   "\n</bell></Bells></Ui>\n<Default>bell_ring</Default>\n<a><Name>a</Name></a>\n</sounds>");
        const std::vector<std::string> found =
            XmlFactory::ApplySchema(*root, Sounds(), "s.xml", {{"mixer", {"music", "effects"}}});
        if (!planted.warning) {
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << found.front();
        EXPECT_NE(found[0].find(planted.warning), std::string::npos) << found[0];
    }
}

// Keys of any name whose texts are named by the languages that the reader gives: an empty key
// is a key; a text of another name is named. With no languages given any name is a text.
TEST(XmlSchemaTest, TextsAreNamedByTheGivenNames)
{
    using E = XmlSchemaElement;
    const XmlSchema texts("*", {E::Text("ALL"), E::Holder("*", {"ALL"}).Nesting().LeavesNamed("language")});
    const auto root = ParseXml("<T>\n<Menu><Key><EN>a</EN><ALL>c</ALL><Empty/>\n<Fr>b</Fr></Key></Menu>\n</T>");
    const std::vector<std::string> found = XmlFactory::ApplySchema(*root, texts, "t.xml", {{"language", {"EN", "FR"}}});
    ASSERT_EQ(found.size(), 1u) << found.front();
    EXPECT_EQ(found[0], "t.xml, line 3: the element Fr of Key is not known; did you mean FR? It is not read.");
    EXPECT_TRUE(XmlFactory::CheckPart(*root, texts, "t.xml").empty());
}

TEST(XmlSchemaTest, NearestNameIsCaseFirstThenFewEdits)
{
    const std::vector<std::string> known = {"LuaScript", "LevelName", "InitiallyExisting", "Source", "Position"};
    EXPECT_EQ(XmlSchema::Nearest("LuaScirpt", known), "LuaScript");
    EXPECT_EQ(XmlSchema::Nearest("source", known), "Source");
    EXPECT_EQ(XmlSchema::Nearest("InitialyExisting", known), "InitiallyExisting");
    EXPECT_EQ(XmlSchema::Nearest("Positon", known), "Position");
    EXPECT_EQ(XmlSchema::Nearest("Speed", known), "");
    EXPECT_EQ(XmlSchema::Nearest("", known), "");
    EXPECT_EQ(XmlSchema::Nearest("x", {}), "");
}

// A reader that asks a document for a name its schema leaves out is told so, once per
// name; the names the schema lists, lookups from any node of the document, and documents
// without a schema say nothing.
TEST(XmlSchemaTest, LookupOfAnUndescribedNameIsAnError)
{
    test::LogCapture log;
    const auto root = ParseXml("<Catalogue><Entry1><Name>a</Name></Entry1></Catalogue>");
    EXPECT_TRUE(XmlFactory::ApplySchema(*root, Catalogue(), "c.xml").empty());
    // A document keeps its first schema and is checked once.
    EXPECT_TRUE(XmlFactory::ApplySchema(*root, Catalogue(), "c.xml").empty());
    EXPECT_EQ(root->GetString("Entry1/Name", ""), "a");
    EXPECT_EQ(root->GetValue("Entry7/Count", 0), 0);
    EXPECT_EQ(root->GetString("Script/Anything{os}", "none"), "none");
    RefCounterPtr<XmlNode> entry;
    ASSERT_TRUE(root->GetChild("Entry1", entry));
    EXPECT_EQ(entry->GetString("Name", ""), "a");
    EXPECT_EQ(log.Count(e_LogRecord::Error), 0u);

    EXPECT_EQ(root->GetString("Entry1/Colour", "none"), "none");
    EXPECT_EQ(entry->GetString("Colour", "none"), "none");
    const std::vector<std::string> errors = log.Texts(e_LogRecord::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "c.xml: a reader asks for the element Colour of Entry1, which the document's schema does not "
                         "describe; add it there.");

    const auto plain = ParseXml("<Catalogue/>");
    EXPECT_EQ(plain->GetString("Anything", "none"), "none");
    EXPECT_EQ(log.Count(e_LogRecord::Error), 1u);
}

// A small settings kind: two screens whose Properties hold keys of their own, a list of
// controls of any name, and sizes that a reader takes per platform.
const XmlSchema & Screens()
{
    using E = XmlSchemaElement;
    static const XmlSchema schema("Screens", {
        E::Holder("Screens", {"Menu", "Game"}),
        E::Holder("Menu", {"Properties:Menu Properties", "Controls"}),
        E::Holder("Menu Properties", {"FadeTime"}),
        E::Text("FadeTime", e_XmlText::Number),
        E::Holder("Game", {"Properties:Game Properties"}),
        E::Holder("Game Properties", {"Penalty"}),
        E::Text("Penalty", e_XmlText::Whole),
        E::Holder("Controls", {"Controls:Control", "*:Control"}),
        E::Holder("Control", {"Width{os}", "Caption"}),
        E::Text("Width{os}", e_XmlText::Number),
        E::Text("Caption"),
    });
    return schema;
}

// One name holds different keys in different places, "{os}" takes the platforms' suffixes,
// and a control of any name is described by the entry "*:Control" while a name listed before
// it keeps its own description.
TEST(XmlSchemaTest, EntriesDescribeAChildByTheKeyTheyName)
{
    struct Case {
        const char * what;
        const char * menu;
        const char * warning;
    };
    const Case cases[] = {
        {"sound", "<Properties><FadeTime>0.5</FadeTime></Properties><Controls><Ok><Width_PC>3</Width_PC>"
                  "<Width>4</Width><Width_iOS>5</Width_iOS></Ok></Controls>", nullptr},
        {"another screen's key", "<Properties><Penalty>3</Penalty></Properties>",
         "s.xml, line 3: the element Penalty of Properties is not known; it is not read."},
        {"its value kind where it stands", "<Properties><FadeTime>soon</FadeTime></Properties>",
         "s.xml, line 3: FadeTime holds 'soon', which is not a number; it is not read."},
        {"a platform no reader names", "<Controls><Ok><Width_Mac>3</Width_Mac></Ok></Controls>",
         "s.xml, line 3: the element Width_Mac of Ok is not known; it is not read."},
        {"a misspelt key of a control", "<Controls><Ok><Caption>a</Caption><Wdith>3</Wdith></Ok></Controls>",
         "s.xml, line 3: the element Wdith of Ok is not known; did you mean Width? It is not read."},
        {"a nested list is a control too", "<Controls><Controls><Caption>a</Caption></Controls></Controls>", nullptr},
    };
    for (const Case & planted : cases) {
        SCOPED_TRACE(planted.what);
        const auto root = ParseXml(std::string("<Screens>\n<Menu>\n") + planted.menu +
                                   "\n</Menu>\n<Game><Properties><Penalty>2</Penalty></Properties></Game>\n</Screens>");
        const std::vector<std::string> found = XmlFactory::ApplySchema(*root, Screens(), "s.xml");
        if (!planted.warning) {
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], planted.warning);
    }
}

// A lookup is checked where its element stands: a key of one screen's Properties asked of
// another's is an error, from the root or from a node further down; a key the place lists,
// with the platform wildcard too, is not.
TEST(XmlSchemaTest, LookupsAreCheckedWhereTheirElementStands)
{
    test::LogCapture log;
    const auto root = ParseXml("<Screens><Menu><Properties><FadeTime>1</FadeTime></Properties>"
                               "<Controls><Ok><Width_PC>3</Width_PC></Ok></Controls></Menu>"
                               "<Game><Properties/></Game></Screens>");
    EXPECT_TRUE(XmlFactory::ApplySchema(*root, Screens(), "s.xml").empty());
    EXPECT_EQ(root->GetValue("Menu/Properties/FadeTime", 0.0f), 1.0f);
    RefCounterPtr<XmlNode> ok;
    ASSERT_TRUE(root->GetChild("Menu/Controls/Ok", ok));
    EXPECT_EQ(ok->GetValue("Width{os}", 0.0f), 3.0f);
    RefCounterPtr<XmlNode> game;
    ASSERT_TRUE(root->GetChild("Game/Properties", game));
    EXPECT_EQ(game->GetValue("Penalty", 7), 7);
    EXPECT_EQ(log.Count(e_LogRecord::Error), 0u);

    EXPECT_EQ(game->GetValue("FadeTime", 0.0f), 0.0f);
    EXPECT_EQ(root->GetValue("Menu/Properties/Penalty", 0), 0);
    EXPECT_EQ(ok->GetString("Colour", ""), "");
    const std::vector<std::string> errors = log.Texts(e_LogRecord::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "s.xml: a reader asks for the element FadeTime of Properties, which the document's schema "
                         "does not describe; add it there.");
    EXPECT_NE(errors[1].find("the element Penalty of Properties"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("the element Colour of Ok"), std::string::npos) << errors[2];
}

// A table by name (its children other than "Default" name boxes) and a list of boxes are
// checked against the names the reader gives or the document defines, and left alone by a
// reader that knows none.
TEST(XmlSchemaTest, ATablesChildrenAndAListAreNamesOfTheirKind)
{
    using E = XmlSchemaElement;
    static const XmlSchema schema("Prices", {E::Holder("Prices", {"Box", "Cost", "Free"}),
                                             E::Text("Box").Defining("box"),
                                             E::Holder("Cost", {"Default:Price", "*:Price"}).ChildrenNamed("box"),
                                             E::Text("Price", e_XmlText::Whole), E::Text("Free").ReferringToEach("box")});
    const auto root = ParseXml("<Prices>\n<Box>attic</Box>\n<Cost>\n<Default>5</Default>\n<pond>7</pond>\n"
                               "<atic>9</atic>\n<Defualt>1</Defualt>\n</Cost>\n<Free> pond ,attic,, pnd </Free>\n"
                               "</Prices>");
    EXPECT_EQ(XmlFactory::CheckPart(*root, schema, "p.xml", {{"box", {"pond"}}}),
              (std::vector<std::string>{"p.xml, line 9: Free holds 'pnd', which names no box; did you mean pond?",
                                        "p.xml, line 6: the element atic of Cost names no box; did you mean attic?",
                                        "p.xml, line 7: the element Defualt of Cost names no box."}));
    const auto unchecked =
        ParseXml("<Prices><Cost><Default>5</Default><pond>7</pond></Cost><Free>pond, attic</Free></Prices>");
    EXPECT_TRUE(XmlFactory::CheckPart(*unchecked, schema, "p.xml").empty());
}

// A group given again is named; what is inside it is checked when its reader reads it (in
// turn, or as the one that counts) and passed over when the first one counts.
TEST(XmlSchemaTest, AGroupGivenAgainIsCheckedWhereItIsRead)
{
    using E = XmlSchemaElement;
    struct Case {
        e_XmlRepeat repeat;
        std::vector<std::string> warnings;
    };
    const std::string misspelt = "t.xml, line 6: the element Fr of Key is not known; did you mean FR? It is not read.";
    const Case cases[] = {
        {e_XmlRepeat::InTurn,
         {"t.xml, line 5: Key of T is given already (line 2); both are read, the texts of this one replacing those "
          "given already.",
          misspelt}},
        {e_XmlRepeat::LaterCounts,
         {"t.xml, line 5: Key of T is given already (line 2); this one counts, the earlier one is not read.", misspelt}},
        {e_XmlRepeat::FirstCounts,
         {"t.xml, line 5: Key of T is given already (line 2); the first counts, this one is not read."}},
    };
    for (const Case & planted : cases) {
        SCOPED_TRACE(static_cast<int>(planted.repeat));
        // A document takes its schema once.
        const auto root = ParseXml("<T>\n<Key>\n<EN>a</EN>\n</Key>\n<Key>\n<Fr>b</Fr>\n</Key>\n</T>");
        const XmlSchema texts(
            "*", {E::Text("ALL"), E::Holder("*", {"ALL"}).Nesting().LeavesNamed("language").Unique(planted.repeat)});
        EXPECT_EQ(XmlFactory::ApplySchema(*root, texts, "t.xml", {{"language", {"EN", "FR"}}}), planted.warnings);
    }
}

} // namespace
} // namespace zyn
