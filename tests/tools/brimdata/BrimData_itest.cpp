// The demonstration game's data as the build made it: outside tools read every file, a
// second generation gives the same bytes, the game's screens and popups build from it, and
// every text, cue and level that it names is there.
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/TModalScreen.h"
#include "engine/screens/TScreenSettings.h"
#include "engine/standard_screens/CrashHandlingScreen.h"
#include "engine/standard_screens/InstructionsScreen.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/SlideShowScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/standard_screens/TextInputPopup.h"
#include "engine/tobjects/TText.h"

#include "frontend/BrimChooseBoxScreen.h"
#include "frontend/BrimChooseLevelScreen.h"
#include "frontend/BrimCreditsScreen.h"
#include "frontend/BrimMenuScreen.h"
#include "frontend/PopupTransition.h"
#include "frontend/PopupTransitionFactory.h"
#include "engine/graphics/sprites/AtlasResourceLoader.h"
#include "engine/graphics/sprites/SpriteAtlas.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LocationManager.h"
#include "game/locations/Location.h"
#include "game/play/GameScreen.h"
#include "game/tools/GameToolManager.h"
#include "game/trophies/TrophyInfo.h"
#include "game/trophies/TrophyList.h"
#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectMultiPos.h"
#include "game/locations/LocParticleSample.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/LocationParticles.h"
#include "game/script/ScriptFunction.h"
#include "game/script/ScriptFunctionRegistry.h"
#include "game/locations/LocPassage.h"
#include "game/search/GameStarSupport.h"
#include "game/search/ScoreFormula.h"
#include "game/search/SearchPoolBlock.h"
#include "game/search/SearchPoolHOTask.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/ui/ClickPenaltyPopup.h"
#include "game/ui/GameAwardPopup.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/LevelSolvedPopup.h"
#include "game/ui/RemarkMessageScreen.h"
#include "game/ui/SelectLocationScreen.h"
#include "game/ui/ToolIngamePopup.h"
#include "game/ui/ToolRow.h"
#include "game/ui/UIPanel.h"
#include "engine/controls/TButton.h"
#include "game/ui/ToolsShopPopup.h"
#include "game/ui/TrophyIconPopup.h"
#include "game/ui/TrophyRoomScreen.h"
#include "game/ui/TutorialPopup.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

#include "game/locations/LevelGameState.h"
#include "game/tools/GameToolManagerEventSink.h"
#include "game/ui/TrophyPresenter.h"

#include "support/FontLetters.h"
#include "support/GreyPicture.h"
#include "support/LogCapture.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/ScreenSetup.h"
#include "support/ScriptedCollector.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

namespace fs = std::filesystem;
using test::QuoteForShell;
using test::RunCommand;

const std::string c_Data = VELMO_BRIM_DATA_DIR;
const std::string c_Generator = VELMO_BRIM_GENERATOR;
const char * const c_Languages[] = {"EN", "DE"};
const char * const c_Packages[] = {"gfx", "sfx", "fx"};

// The files under a folder whose extension is one of the given, sorted.
std::vector<std::string> FilesUnder(const std::string & folder, const std::set<std::string> & extensions)
{
    std::vector<std::string> files;
    for (const auto & entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()) != 0) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string QuotedList(const std::vector<std::string> & files)
{
    std::string list;
    for (const std::string & file : files) {
        list += " " + QuoteForShell(file);
    }
    return list;
}

// Visits every element of a document, depth first.
void VisitElements(const XmlNode & node, const std::function<void(const XmlNode &)> & visit)
{
    visit(node);
    for (RefCounterPtr<XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        VisitElements(*child, visit);
    }
}

RefCounterPtr<XmlNode> LoadDocument(const std::string & relative)
{
    RefCounterPtr<XmlNode> root;
    XmlFactory::LoadFromFile(c_Data + "/GameData/" + relative, root);
    return root;
}

// The packages unpacked once into a folder of their own, for the tools that read loose files.
class BrimDataFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Unpacked = new test::TempFolder;
        for (const char * package : c_Packages) {
            const std::string command = QuoteForShell(test::VelmopakPath()) + " unpack " +
                                        QuoteForShell(c_Data + "/" + package + ".pak") + " " +
                                        QuoteForShell(Unpacked() + package);
            ASSERT_EQ(RunCommand(command), 0) << command;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_Unpacked;
        s_Unpacked = nullptr;
    }
    static std::string Unpacked() { return *s_Unpacked / ""; }

    static test::TempFolder * s_Unpacked;
};

test::TempFolder * BrimDataFilesTest::s_Unpacked = nullptr;

TEST_F(BrimDataFilesTest, EveryPackageListsItsRecords)
{
    for (const char * package : c_Packages) {
        std::string listing;
        ASSERT_EQ(RunCommand(QuoteForShell(test::VelmopakPath()) + " list " +
                                             QuoteForShell(c_Data + "/" + package + ".pak"),
                                         listing),
                  0)
            << package;
        const std::string folder = Unpacked() + package + "/";
        const std::vector<std::string> unpacked = FilesUnder(folder, {".png", ".txt", ".ogg", ".pyro"});
        EXPECT_FALSE(unpacked.empty()) << package;
        for (const std::string & file : unpacked) {
            const std::string record = file.substr(folder.size());
            EXPECT_NE(listing.find(record + "\t"), std::string::npos) << record;
        }
    }
}

TEST_F(BrimDataFilesTest, OutsideToolsReadEveryFile)
{
    std::vector<std::string> documents = FilesUnder(c_Data + "/GameData", {".xml"});
    ASSERT_GE(documents.size(), 10u);
    const std::vector<std::string> packed = FilesUnder(Unpacked(), {".xml"});
    ASSERT_FALSE(packed.empty());
    documents.insert(documents.end(), packed.begin(), packed.end());
    EXPECT_EQ(RunCommand("xmllint --noout" + QuotedList(documents)), 0);

    const std::vector<std::string> pictures = FilesUnder(Unpacked(), {".png"});
    ASSERT_GE(pictures.size(), 50u);
    std::string identified;
    ASSERT_EQ(RunCommand("identify -format '%f\\n'" + QuotedList(pictures), identified), 0);
    EXPECT_EQ(static_cast<std::size_t>(std::count(identified.begin(), identified.end(), '\n')), pictures.size());

    for (const std::string & sound : FilesUnder(Unpacked(), {".ogg"})) {
        std::string codec;
        ASSERT_EQ(RunCommand("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 " +
                                             QuoteForShell(sound),
                                         codec),
                  0);
        EXPECT_EQ(codec, "vorbis\n") << sound;
    }
    std::string clip;
    ASSERT_EQ(RunCommand("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 " +
                                         QuoteForShell(c_Data + "/GameData/video/intro.ogv"),
                                     clip),
              0);
    EXPECT_EQ(clip, "theora\nvorbis\n");
}

// Every emitter of every effect stops giving birth, so that each effect dies away: a
// "duration" of 0 would emit for ever (without one an emitter gives birth for 1 s).
TEST_F(BrimDataFilesTest, EveryParticleEffectEnds)
{
    const std::vector<std::string> effects = FilesUnder(Unpacked(), {".pyro"});
    ASSERT_GE(effects.size(), 3u);
    for (const std::string & effect : effects) {
        std::istringstream lines(test::ReadFileBytes(effect));
        int emitters = 0;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string key;
            double value = 1.0;
            words >> key;
            emitters += key == "emitter" ? 1 : 0;
            if (key == "duration") {
                words >> value;
                EXPECT_GT(value, 0.0) << effect;
            }
        }
        EXPECT_GE(emitters, 1) << effect;
    }
}

TEST_F(BrimDataFilesTest, EveryLevelScriptCompiles)
{
    const test::TempFolder scripts;
    std::vector<std::string> files;
    VisitElements(*LoadDocument("xml/levels.xml"), [&](const XmlNode & node) {
        if (node.GetName() == "LuaScript" || node.GetName() == "CheatLuaScript") {
            files.push_back(scripts / (std::to_string(files.size()) + ".lua"));
            test::WriteFileBytes(files.back(), node.GetString());
        }
    });
    ASSERT_GE(files.size(), 6u);
    EXPECT_EQ(RunCommand("luac5.1 -p" + QuotedList(files)), 0);
}

// Every font the game ships holds printable ASCII and every letter of Latin-1 (from U+00A0)
// and Latin Extended-A, which players' names in Latin letters use, and every Greek and
// Cyrillic letter that the Debian font it is drawn from has: a name in any of them shows as
// typed. Each letter has a picture of its own, none the stand-in "?" in place of a letter.
TEST_F(BrimDataFilesTest, EveryFontHoldsTheLettersOfLatinGreekAndCyrillicNames)
{
    const std::set<unsigned> source = test::FontFileCodePoints(test::c_DemoSourceFont);
    ASSERT_EQ(source.count(0x0416), 1u) << "fc-query reads no Cyrillic in " << test::c_DemoSourceFont;
    std::vector<unsigned> wanted;
    for (unsigned code = 0x20; code < 0x180; ++code) {
        if (code < 0x7F || code >= 0xA0) {
            wanted.push_back(code);
        }
    }
    for (unsigned code = 0x370; code < 0x500; ++code) {
        if (source.count(code) != 0) {
            wanted.push_back(code);
        }
    }
    const std::vector<std::string> fonts = FilesUnder(Unpacked() + "gfx/fonts", {".txt"});
    ASSERT_EQ(fonts.size(), 3u);
    for (const std::string & font : fonts) {
        std::map<unsigned, RectT<int>> held;
        for (const impl::BitmapChar & c : test::FontDescriptionChars(font)) {
            held[c.code] = c.rect;
        }
        const test::GreyPicture picture =
            test::GreyPicture::Read(font.substr(0, font.size() - 4) + "_.png", true);
        ASSERT_GT(picture.Width(), 0) << font;
        const unsigned questionMark = '?';
        ASSERT_EQ(held.count(questionMark), 1u) << font;
        const RectT<int> & standIn = held[questionMark];
        const test::GreyPicture nothing{};
        std::vector<std::string> missing;
        std::vector<std::string> withoutPicture;
        for (const unsigned code : wanted) {
            char name[8];
            std::snprintf(name, sizeof(name), "U+%04X", code);
            const auto found = held.find(code);
            if (found == held.end()) {
                missing.push_back(name);
                continue;
            }
            const RectT<int> & r = found->second;
            const bool blank = code == 0x20 || code == 0xA0;
            const int ink = picture.CountUnlike(r.left, r.top, nothing, 0, 0, r.GetWidth(), r.GetHeight());
            const int unlikeStandIn = picture.CountUnlike(r.left, r.top, picture, standIn.left, standIn.top,
                                                                  r.GetWidth(), r.GetHeight());
            if (!blank && code != questionMark && (ink == 0 || unlikeStandIn == 0)) {
                withoutPicture.push_back(name);
            }
        }
        EXPECT_THAT(missing, ::testing::IsEmpty()) << font;
        EXPECT_THAT(withoutPicture, ::testing::IsEmpty()) << font;
    }
}

// Two generations give the same bytes, and the repository holds nothing that is generated.
TEST_F(BrimDataFilesTest, GenerationIsRepeatableAndNothingGeneratedIsCommitted)
{
    const test::TempFolder again;
    const std::string output = again / "brimdata";
    ASSERT_EQ(RunCommand("python3 " + QuoteForShell(c_Generator) + " " + QuoteForShell(output) + " " +
                         QuoteForShell(test::VelmopakPath()) + " >/dev/null"),
              0);
    EXPECT_EQ(RunCommand("diff -r " + QuoteForShell(c_Data) + " " + QuoteForShell(output)), 0);

    // A build with nothing changed leaves the data as it is.
    const std::string stamp = c_Data + "/positions.json";
    const auto before = fs::last_write_time(stamp);
    ASSERT_EQ(RunCommand("cmake --build " + QuoteForShell(fs::path(c_Data).parent_path().string()) +
                         " --target brimdata >/dev/null"),
              0);
    EXPECT_EQ(fs::last_write_time(stamp), before);

    const std::string source = fs::path(c_Generator).parent_path().parent_path().parent_path().string();
    std::string tracked;
    if (RunCommand("git -C " + QuoteForShell(source) + " ls-files", tracked) != 0) {
        GTEST_SKIP() << "not a git checkout";
    }
    std::set<std::string> generated;
    for (const std::string & file : FilesUnder(c_Data, {".pak", ".ogv"})) {
        generated.insert(fs::path(file).filename().string());
    }
    for (const std::string & file : FilesUnder(Unpacked(), {".png", ".ogg", ".pyro"})) {
        generated.insert(fs::path(file).filename().string());
    }
    std::istringstream lines(tracked);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(generated.count(fs::path(line).filename().string()), 0u) << line;
    }
    EXPECT_EQ(tracked.find("brimdata/GameData"), std::string::npos);
}

// The generated data as the game's data folder, with fresh singletons and a headless screen
// setup over it.
class BrimDataTest : public ::testing::Test {
protected:
    BrimDataTest()
    {
        ResourceLoader::Instance().SetDataDirectory(c_Data);
        ResourceLoader::Instance().SetLanguageId("EN");
    }

    // A plain modal popup of the description, as the in-game interface builds its pause popups.
    RefCounterPtr<Screen> Popup(const std::string & path) const
    {
        return RefCounterPtr<Screen>(
            new TModalScreen(*setup.context, ProgressInfo::NoProgress(), TScreenSettings(XmlPath(path), e_TScreenType::Popup, nullptr)));
    }

    TarnelCore::TutorialPopup & Tutorial()
    {
        if (!m_pTutorial) {
            m_pTutorial = new TarnelCore::TutorialPopup(*setup.context, ProgressInfo::NoProgress(),
                                                        XmlPath("project/Screens/GameUI/TutorialPopup"));
        }
        return *m_pTutorial;
    }

    TarnelCore::TrophyList & Trophies()
    {
        if (!m_pTrophies) {
            m_pTrophies = new TarnelCore::TrophyList;
        }
        return *m_pTrophies;
    }

    // The first trophy of the list that is modal (the award popup's) or not (the icon popup's).
    const TarnelCore::TrophyInfo & TrophyThatIs(bool modal)
    {
        for (const auto & trophy : Trophies().GetTrophies()) {
            if (trophy->IsModal() == modal) {
                return *trophy;
            }
        }
        throw std::runtime_error("no such trophy");
    }

    TarnelCore::GameState & State()
    {
        if (!m_pState) {
            m_pState = new TarnelCore::GameState(ProgressInfo::NoProgress());
        }
        return *m_pState;
    }

    test::ScopedDataLocation location{false};
    test::ScreenSetup setup;
    RefCounterPtr<ScreenManager> manager{new ScreenManager(*setup.context, nullptr)};

private:
    RefCounterPtr<TarnelCore::GameState> m_pState;
    RefCounterPtr<TarnelCore::TrophyList> m_pTrophies;
    RefCounterPtr<TarnelCore::TutorialPopup> m_pTutorial;
};

TEST_F(BrimDataTest, EveryScreenAndPopupBuilds)
{
    const struct {
        const char * name;
        std::function<RefCounterPtr<Screen>()> build;
    } screens[] = {
        {"main menu", [&] { return RefCounterPtr<Screen>(new Brim::BrimMenuScreen(*manager, ProgressInfo::NoProgress())); }},
        {"crash handling", [&] { return RefCounterPtr<Screen>(new impl::CrashHandlingScreen(*manager, ProgressInfo::NoProgress())); }},
        {"intro", [&] { return RefCounterPtr<Screen>(new SlideShowScreen(*setup.context, XmlPath("framework/Screens/Intro"))); }},
        {"credits",
         [&] { return RefCounterPtr<Screen>(new Brim::BrimCreditsScreen(*setup.context, XmlPath("framework/Screens/Credits"), ProgressInfo::NoProgress())); }},
        {"instructions", [&] { return RefCounterPtr<Screen>(new InstructionsScreen(*setup.context, XmlPath("framework/Screens/Instructions"))); }},
        {"pause", [&] { return Popup("project/Popups/Pause"); }},
        {"pause menu", [&] { return Popup("project/Popups/PauseMenu"); }},
        {"exit question", [&] { return Popup("project/Popups/GameExit"); }},
        {"rate", [&] {
             return RefCounterPtr<Screen>(new TModalScreen(*setup.context, ProgressInfo::NoProgress(), TScreenSettings(XmlPath("framework/Screens/RateGame"),
                                                                                           e_TScreenType::Screen, nullptr)));
         }},
        {"text input", [&] { return RefCounterPtr<Screen>(new TextInputPopup(*setup.context, ProgressInfo::NoProgress())); }},
        {"click penalty",
         [&] { return RefCounterPtr<Screen>(new TarnelCore::ClickPenaltyPopup(*setup.context, ProgressInfo::NoProgress())); }},
        {"tutorial",
         [&] {
             return RefCounterPtr<Screen>(new TarnelCore::TutorialPopup(*setup.context, ProgressInfo::NoProgress(),
                                                                        XmlPath("project/Screens/GameUI/TutorialPopup")));
         }},
        {"remark",
         [&] {
             return RefCounterPtr<Screen>(new TarnelCore::RemarkMessageScreen(*setup.context, ProgressInfo::NoProgress(),
                                                                              XmlPath("project/Screens/GameUI/RemarkUI")));
         }},
        {"level solved",
         [&] {
             State().SetCurrentLocation("mill");
             return RefCounterPtr<Screen>(new TarnelCore::LevelSolvedPopup(
                 *setup.context, State(), TScreenSettings(XmlPath("project/Popups/LevelSolved"), e_TScreenType::Popup, nullptr),
                 ProgressInfo::NoProgress()));
         }},
        {"select location",
         [&] { return RefCounterPtr<Screen>(new TarnelCore::SelectLocationScreen(*setup.context, State(), ProgressInfo::NoProgress())); }},
        {"choose box",
         [&] { return RefCounterPtr<Screen>(new Brim::BrimChooseBoxScreen(&Tutorial(), *manager, &State(), ProgressInfo::NoProgress())); }},
        {"choose level",
         [&] {
             const RefCounterPtr<Brim::BrimChooseLevelScreen> screen(
                 new Brim::BrimChooseLevelScreen(&Tutorial(), *manager, &State(), ProgressInfo::NoProgress()));
             // Each box shows its levels over its own picture.
             for (const char * box : {"box_mill", "box_harbour"}) {
                 State().SetCurrentBox(box);
                 screen->Update(ProgressInfo::NoProgress());
             }
             return RefCounterPtr<Screen>(screen.Get());
         }},
        {"tools shop", [&] { return RefCounterPtr<Screen>(new TarnelCore::ToolsShopPopup(&Tutorial(), *manager, State())); }},
        {"game screen",
         [&] { return RefCounterPtr<Screen>(new TarnelCore::GameScreen(*manager, State(), ProgressInfo::NoProgress())); }},
        {"game interface",
         [&] { return RefCounterPtr<Screen>(new TarnelCore::GameUIScreen(State(), *manager, ProgressInfo::NoProgress())); }},
        {"tool popup",
         [&] {
             RefCounterPtr<Screen> popup;
             for (const char * tool : {"tool_1", "tool_5", "tool_8"}) {
                 popup = new TarnelCore::ToolIngamePopup(&Tutorial(), *manager, State(), tool);
             }
             return popup;
         }},
        {"trophy room",
         [&] { return RefCounterPtr<Screen>(new TarnelCore::TrophyRoomScreen(*setup.context, ProgressInfo::NoProgress(), Trophies())); }},
        {"award",
         [&] { return RefCounterPtr<Screen>(new TarnelCore::GameAwardPopup(*setup.context, TrophyThatIs(true))); }},
        {"trophy icon",
         [&] {
             const RefCounterPtr<TarnelCore::TrophyIconPopup> popup(new TarnelCore::TrophyIconPopup(
                 *setup.context, ProgressInfo::NoProgress(),
                 TScreenSettings(XmlPath(TarnelCore::TrophyIconPopup::c_Path), e_TScreenType::Popup, nullptr)));
             popup->Present(*manager, TrophyThatIs(false));
             return RefCounterPtr<Screen>(popup.Get());
         }},
    };
    for (const auto & screen : screens) {
        SCOPED_TRACE(screen.name);
        const test::LogCapture log;
        try {
            EXPECT_TRUE(screen.build());
        } catch (const Exception & error) {
            ADD_FAILURE() << error.what();
        }
        for (const auto & record : log.Records()) {
            EXPECT_NE(record.first, e_LogRecord::Warning) << record.second;
            EXPECT_NE(record.first, e_LogRecord::Error) << record.second;
        }
    }
    // Every standard screen of the engine is described.
    for (int type = 0; type < StandardScreens::c_TypeCount; ++type) {
        ScreenRefCounterPtr<Screen> screen;
        try {
            EXPECT_TRUE(manager->GetStandardScreens().GetScreen(static_cast<e_StandardScreenType>(type), screen)) << type;
        } catch (const Exception & error) {
            ADD_FAILURE() << type << ": " << error.what();
        }
    }
    manager->ReleaseScreens();
}

// The questions that the game asks from the main menu load in both languages.
TEST_F(BrimDataTest, MainMenuQuestionsLoadInBothLanguages)
{
    for (const char * language : c_Languages) {
        ResourceLoader::Instance().SetLanguageId(language);
        for (const char * message : {"CheckTutorial", "ConfirmReset"}) {
            MessageDefinition definition;
            EXPECT_TRUE(definition.Load(XmlPath(std::string("framework/Screens/MainMenu/TMessage/") + message), nullptr))
                << language << " " << message;
        }
    }
}

// The popups that open with the front end's effect find its animations in the catalogue: the
// message's background and its text, header and button each get one.
TEST_F(BrimDataTest, PopupEffectsFindTheirAnimations)
{
    ScreenRefCounterPtr<MessageScreen> prototype;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype));
    const MessageDefinition definition("Header", "Text", {e_MessageButton::Ok}, e_MessageButton::Ok, nullptr, std::string());
    const RefCounterPtr<MessageScreen> message = prototype->CreateInstance(definition, MessageScreen::c_OutsideClicks);
    const RefCounterPtr<Brim::PopupTransitionFactory> factory(new Brim::PopupTransitionFactory);
    for (const bool open : {true, false}) {
        RefCounterPtr<ScreenTransition> transition;
        factory->CreateTransition(*message, open, nullptr, 0.3f,
                                  EasySettings(XmlPath("framework/Popups/Message/Transition")).Get(), transition);
        const auto * popup = dynamic_cast<const Brim::PopupTransition *>(transition.Get());
        ASSERT_TRUE(popup) << open;
        EXPECT_GE(popup->GetAnimations().size(), 3u) << open;
    }
    manager->ReleaseScreens();
}

// The id a TText shows: ids other than "framework/..." are relative to the document's root.
// Messages take theirs as they are, and so does the code that reads an id beginning with
// "project/" from a description; all of these are absolute.
// The whole id of a description's text id, as a text object resolves it: an id under
// "framework/" stands as it is, any other follows its document's root. An object that has a
// text of its own never resolves its id: the code that reads such an id takes it whole.
std::string ResolvedTextId(const std::string & root, const XmlNode & object, const std::string & id)
{
    RefCounterPtr<XmlNode> text;
    const bool whole = id.compare(0, 10, "framework/") == 0 || object.GetChild(XmlPath("Text"), text);
    return whole ? id : root + "/" + id;
}

bool HasText(const std::string & id)
{
    const std::string text = GetTextOfTextId(id);
    return !text.empty() && text.front() != '?';
}

// Whether the id names a group of texts in its resource: the level-solved bonus names the
// root of the texts of its phases.
bool HasTextGroup(const std::string & id)
{
    const XmlPath path(id);
    RefCounterPtr<XmlNode> group;
    return LoadDocument("xml/text_" + path.RootElement() + ".xml")->GetChild(path.SubPath(1), group) &&
           group->GetFirstChild() && group->GetFirstChild()->GetFirstChild();
}

// The ids of the descriptions' texts; a level-solved star names the root of its "Won" and
// "NotWon" texts.
std::vector<std::string> TextIdsOfDescriptions()
{
    std::vector<std::string> ids;
    for (const char * document : {"framework", "project"}) {
        VisitElements(*LoadDocument(std::string("xml/") + document + ".xml"), [&](const XmlNode & node) {
            RefCounterPtr<XmlNode> id;
            if (node.GetChild(XmlPath("TextId"), id)) {
                ids.push_back(ResolvedTextId(document, node, id->GetString()));
            }
        });
    }
    return ids;
}

TEST_F(BrimDataTest, EveryTextIdHasATextInBothLanguages)
{
    std::vector<std::string> ids = TextIdsOfDescriptions();
    ASSERT_GE(ids.size(), 10u);
    // The texts that code names rather than descriptions: the level-solved phases, the
    // remarks and tutorials that scripts show, the tools, boxes and locations, the window's title.
    for (const char * id : {"project/Popups/LevelSolved/Bonus/StarBonus", "project/Popups/LevelSolved/Bonus/ObjectsBonus",
                            "project/Popups/LevelSolved/Bonus/TimeBonus", "project/Popups/LevelSolved/Bonus/AchievementsBonus",
                            "project/Remarks/attic_hello", "project/Remarks/attic_lantern",
                            "project/BoxNames/box_mill", "project/BoxNames/box_harbour", "project/Locations/mill",
                            "project/Locations/harbour", "project/Locations/attic", "framework/DefaultPlayerName",
                            "framework/GameTitle",
                            "framework/Messages/CheckTutorial", "framework/Messages/ConfirmReset",
                            "framework/Common/CheatInputCaption",
                            "project/Popups/ToolsShop/TMessage/NotEnoughCoins/Message"}) {
        ids.push_back(id);
    }
    for (const char * tool : {"tool_1", "tool_5", "tool_8"}) {
        ids.push_back(std::string("project/Tools/") + tool + "/Title");
        ids.push_back(std::string("project/Tools/") + tool + "/Text");
    }
    for (const char * tutorial : {"boxes", "boxesfull", "morecoins_full", "buytools", "chooselevel", "selectlevel",
                                  "levellocked", "firstlevel", "stars", "starobject", "starobject_tools", "tools",
                                  "usetool", "magnifier", "lantern", "experttime", "frenzy", "picturemodelocked",
                                  "picturemodeunlocked"}) {
        ids.push_back(std::string("project/Tutorial/tutorial_") + tutorial);
    }
    for (const char * language : c_Languages) {
        ResourceLoader::Instance().SetLanguageId(language);
        for (const std::string & id : ids) {
            EXPECT_TRUE(HasText(id) || (HasText(id + "Won") && HasText(id + "NotWon")) || HasTextGroup(id))
                << language << " " << id;
        }
    }
    // Every text is written in both languages, so that none falls back to another.
    for (const std::string & document : FilesUnder(c_Data + "/GameData/xml", {".xml"})) {
        if (fs::path(document).filename().string().compare(0, 5, "text_") != 0) {
            continue;
        }
        RefCounterPtr<XmlNode> root;
        XmlFactory::LoadFromFile(document, root);
        VisitElements(*root, [&](const XmlNode & node) {
            RefCounterPtr<XmlNode> english, german;
            const bool hasEnglish = node.GetChild(XmlPath("EN"), english);
            const bool hasGerman = node.GetChild(XmlPath("DE"), german);
            EXPECT_EQ(hasEnglish, hasGerman) << document << " " << node.GetName();
        });
    }
}

// The trophies: one of every kind that play wins (two of the tool users), those the game
// collects by name; each with its texts in both languages and its two icons in the atlas. Every
// one is announced: those that a level's play or its end wins by name in the award popups at
// the level's end, the tools' and the night owl's by their icon at once. Every tool of the game
// is sold.
TEST_F(BrimDataTest, TrophiesAndToolsAreComplete)
{
    const RefCounterPtr<TarnelCore::TrophyList> trophies(new TarnelCore::TrophyList);
    std::set<std::string> names;
    std::set<std::string> named;
    for (const auto & trophy : trophies->GetTrophies()) {
        names.insert(trophy->GetName());
        EXPECT_TRUE(trophy->IsWithUI()) << trophy->GetName();
        if (trophy->IsModal()) {
            named.insert(trophy->GetName());
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"Captain", "Collector", "Helper", "Magician", "Miller", "NightOwl", "Perfect",
                                            "Poet", "Saver", "Streak", "Swift", "TellAFriend"}));
    EXPECT_EQ(named, (std::set<std::string>{"Captain", "Collector", "Miller", "Perfect", "Saver", "Streak", "Swift"}));
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoHOSpeed>().size(), 1u);
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoHOPerSecond>().size(), 1u);
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoPlayTime>().size(), 1u);
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoBoxSolved>().size(), 1u);
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoBoxStars>().size(), 1u);
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoLevelStars>().size(), 1u);
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoTrophyCount>().size(), 1u);
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoCoinsBalance>().size(), 1u);
    EXPECT_EQ(trophies->GetTrophiesOfKind<TarnelCore::TrophyInfoUseTool>().size(), 2u);
    for (const char * language : c_Languages) {
        ResourceLoader::Instance().SetLanguageId(language);
        for (const auto & trophy : trophies->GetTrophies()) {
            for (const std::string & text : {trophy->GetTitle(), trophy->GetText()}) {
                EXPECT_FALSE(text.empty() || text.front() == '?') << language << " " << trophy->GetName();
            }
        }
    }
    RefCounterPtr<SpriteAtlas> atlas;
    ResourceLoader::Instance().Atlas().GetSpriteAtlas("gfx/trophies/icons", atlas);
    for (const std::string & name : names) {
        for (const char * suffix : {"_a", "_d"}) {
            RectT<int> texture, untrimmed;
            EXPECT_TRUE(atlas->GetSpriteRects(name + suffix, texture, untrimmed)) << name << suffix;
        }
    }

    // A tool's icon (the shop's and its popup's) and its three pictures in the tools row.
    const RefCounterPtr<TarnelCore::GameToolManager> tools(new TarnelCore::GameToolManager(State()));
    RefCounterPtr<SpriteAtlas> toolIcons;
    ResourceLoader::Instance().Atlas().GetSpriteAtlas("gfx/tools/icons", toolIcons);
    ASSERT_TRUE(toolIcons);
    std::set<std::string> toolNames;
    for (const auto & tool : tools->GetTools()) {
        toolNames.insert(tool.name);
        for (const char * suffix : {"", "_a", "_i", "_d"}) {
            RectT<int> texture, untrimmed;
            EXPECT_TRUE(toolIcons->GetSpriteRects(tool.name + suffix, texture, untrimmed)) << tool.name << suffix;
        }
    }
    EXPECT_EQ(toolNames, (std::set<std::string>{"tool_1", "tool_2", "tool_3", "tool_4", "tool_5", "tool_6", "tool_7",
                                                "tool_8"}));
}

// Seconds since the epoch of a local time of a December evening.
std::int64_t LocalEvening(int hour, int minute)
{
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 12;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&time));
}

// A player wins every trophy of the game, each the way its text tells: the play watched by the
// game's presenter on clocks of the test, and the two that the front end gives by name reached
// from the main menu. Before its condition is met, no trophy is won.
TEST_F(BrimDataTest, EveryTrophyCanBeWonAsItsTextSays)
{
    TarnelCore::GameState & state = State();
    for (const char * location : {"mill", "attic", "garden", "harbour", "cabin", "lighthouse"}) {
        ASSERT_TRUE(state.GetLocationManager().FindLocation(location)) << location;
    }
    double steady = 100.0;
    std::int64_t wall = LocalEvening(21, 55);
    TarnelCore::TrophyPresenter presenter(state, {[&steady] { return steady; }, [&wall] { return wall; }});
    TarnelCore::TrophyList & trophies = state.GetTrophyList();
    RefCounterPtr<test::ScriptedCollector> collector;
    const auto level = [&state](const char * location) -> TarnelCore::LevelGameState & {
        TarnelCore::LocationGameState & game = state.GetLocationManager().FindLocation(location)->GetGameState();
        game.SetCurrentLevel("WordListLevel");
        return game.GetLevelGameState("WordListLevel");
    };
    const auto play = [&](const char * location) {
        collector = new test::ScriptedCollector(*state.GetLocationManager().FindLocation(location), state);
        presenter.SetHOCollector(collector.Get());
    };
    const auto useTool = [&state](const char * tool) {
        TarnelCore::GameToolManager & tools = state.GetToolManager();
        tools.Signal(&TarnelCore::GameToolManagerEventSink::OnToolApplied, tools, std::string(tool));
    };
    // What the player has won, in the order won.
    std::vector<std::string> won;
    const auto newlyWon = [&trophies, &won]() {
        std::vector<std::string> fresh(trophies.GetCollectedTrophies().begin() + static_cast<std::ptrdiff_t>(won.size()),
                                       trophies.GetCollectedTrophies().end());
        won = trophies.GetCollectedTrophies();
        return fresh;
    };
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    // The mill played slowly: three finds far apart, 40 seconds, two stars.
    state.SetCurrentBox("box_mill");
    play("mill");
    for (const double at : {100.0, 104.0, 108.0}) {
        steady = at;
        collector->Find();
    }
    level("mill").playTime = 40.0f;
    level("mill").numberOfStars = 2;
    collector->Finish();
    EXPECT_THAT(newlyWon(), IsEmpty());
    // Again, fast: three finds within five seconds, all three stars, within 30 seconds.
    play("mill");
    for (const double at : {200.0, 202.0, 204.5}) {
        steady = at;
        collector->Find();
    }
    EXPECT_THAT(newlyWon(), ElementsAre("Streak"));
    level("mill").playTime = 28.0f;
    level("mill").numberOfStars = 3;
    collector->Finish();
    EXPECT_THAT(newlyWon(), ElementsAre("Swift", "Perfect"));

    // The level's pay: coins earned, not coins held.
    state.ChangeCoins(999);
    EXPECT_THAT(newlyWon(), IsEmpty());
    state.ChangeCoins(-999);
    state.ChangeCoins(1);
    EXPECT_THAT(newlyWon(), ElementsAre("Saver"));

    // The hint three times, in different levels; the magic wand once.
    useTool("tool_1");
    useTool("tool_1");
    EXPECT_THAT(newlyWon(), IsEmpty());
    play("attic");
    useTool("tool_1");
    useTool("tool_7");
    EXPECT_THAT(newlyWon(), ElementsAre("Helper", "Magician"));

    // Every level of the mill with words, then with pictures; the trophies so far are more
    // than five.
    for (const char * location : {"mill", "attic", "garden"}) {
        level(location).solved = true;
    }
    collector->Finish();
    EXPECT_THAT(newlyWon(), ElementsAre("Collector"));
    for (const char * location : {"mill", "attic", "garden"}) {
        state.GetLocationManager().FindLocation(location)->GetGameState().GetLevelGameState("PictureListLevel").solved = true;
    }
    collector->Finish();
    EXPECT_THAT(newlyWon(), ElementsAre("Miller"));

    // All stars of the harbour's word lists.
    state.SetCurrentBox("box_harbour");
    play("harbour");
    for (const char * location : {"harbour", "cabin"}) {
        level(location).numberOfStars = 3;
    }
    collector->Finish();
    EXPECT_THAT(newlyWon(), IsEmpty());
    level("lighthouse").numberOfStars = 3;
    collector->Finish();
    EXPECT_THAT(newlyWon(), ElementsAre("Captain"));

    // Ten minutes of play after ten in the evening.
    TarnelCore::Location & harbour = *state.GetLocationManager().FindLocation("harbour");
    wall = LocalEvening(22, 8);
    state.GetLocationRelay().OnLocationClicked(harbour, false);
    EXPECT_THAT(newlyWon(), IsEmpty());
    wall = LocalEvening(22, 11);
    state.GetLocationRelay().OnLocationClicked(harbour, false);
    EXPECT_THAT(newlyWon(), ElementsAre("NightOwl"));

    // The front end gives these when the player rates the game and tells a friend, from the
    // main menu's buttons and the rating screen's.
    const RefCounterPtr<XmlNode> framework = LoadDocument("xml/framework.xml");
    RefCounterPtr<XmlNode> found;
    for (const char * path : {"Screens/MainMenu/TObjects/TButton/RateGame", "Screens/MainMenu/TObjects/TButton/TellAFriend",
                              "Screens/RateGame/TObjects/TButton/Rate", "URLs/TellAFriendURL"}) {
        EXPECT_TRUE(framework->GetChild(XmlPath(path), found)) << path;
    }
    for (const char * id : {"Poet", "TellAFriend"}) {
        trophies.CollectTrophy(id);
    }
    for (const auto & trophy : trophies.GetTrophies()) {
        EXPECT_TRUE(trophies.IsCollected(trophy->GetName())) << trophy->GetName();
    }
}

// What each level pays with all three stars (its list found within 30 seconds, with its starred
// object and five finds in a frenzy) and no trophy won in it, as the data guide's table gives
// it: about the same everywhere, the harbour's short expert time too, so that a tool's price
// weighs alike in every level.
TEST_F(BrimDataTest, EveryLevelPaysWhatTheGuideSays)
{
    struct Pay {
        const char * location;
        std::int32_t words;
        std::int32_t pictures;
    };
    const Pay pays[] = {{"mill", 2380, 2580},    {"attic", 2340, 2540}, {"garden", 2360, 2560},
                        {"harbour", 2000, 2060}, {"cabin", 2360, 2560}, {"lighthouse", 2340, 2540}};
    const TarnelCore::ScoreFormula formula;
    for (const Pay & pay : pays) {
        const RefCounterPtr<TarnelCore::Location> location = State().GetLocationManager().FindLocation(pay.location);
        ASSERT_TRUE(location) << pay.location;
        for (const auto & [levelName, expected] : {std::make_pair("WordListLevel", pay.words),
                                                   std::make_pair("PictureListLevel", pay.pictures)}) {
            const auto script = State().GetLevelManager().FindLevelScript(pay.location, levelName);
            ASSERT_TRUE(script) << pay.location << " " << levelName;
            auto * task = dynamic_cast<TarnelCore::SearchPoolHOTask *>(script->GetTask());
            ASSERT_TRUE(task) << pay.location << " " << levelName;
            TarnelCore::LevelGameState level;
            level.timeLeft = TarnelCore::GetLevelTimeLimit(*location, task->GetTaskType()) - 30;
            level.starReached.fill(true);
            level.specialFinds = 1;
            level.frenzyFinds = 5;
            EXPECT_EQ(formula.Apply(level, task->GetPool().totalCount), expected) << pay.location << " " << levelName;
            // Each trophy won in the level adds the same.
            level.trophies = 2;
            EXPECT_EQ(formula.Apply(level, task->GetPool().totalCount), expected + 200) << pay.location << " " << levelName;
        }
    }
}

// The buttons stand in the window where the positions file says, for the playthrough test
// that clicks them there.
TEST_F(BrimDataTest, ButtonsStandWhereThePositionsFileSays)
{
    // One line a button: screen, name, left, top, width, height.
    std::string listing;
    ASSERT_EQ(RunCommand("python3 -c 'import json,sys\n"
                         "for screen, places in json.load(open(sys.argv[1]))[\"screens\"].items():\n"
                         "    for name, rect in places.items(): print(screen, name, *rect)' " +
                             QuoteForShell(c_Data + "/positions.json"),
                         listing),
              0);
    const RefCounterPtr<TarnelCore::GameUIScreen> ui(new TarnelCore::GameUIScreen(State(), *manager, ProgressInfo::NoProgress()));
    std::map<std::string, std::function<RefCounterPtr<Screen>()>> builders = {
        {"GameUI", [&] { return RefCounterPtr<Screen>(ui.Get()); }},
        {"MainMenu", [&] { return RefCounterPtr<Screen>(new Brim::BrimMenuScreen(*manager, ProgressInfo::NoProgress())); }},
        {"ChooseBox",
         [&] { return RefCounterPtr<Screen>(new Brim::BrimChooseBoxScreen(&Tutorial(), *manager, &State(), ProgressInfo::NoProgress())); }},
        {"TrophyRoom",
         [&] { return RefCounterPtr<Screen>(new TarnelCore::TrophyRoomScreen(*setup.context, ProgressInfo::NoProgress(), Trophies())); }},
    };
    // A popup's buttons stand where they are in the popup, which stands in the middle.
    for (const char * popup : {"framework/Popups/NewPlayer", "framework/Popups/SelectPlayer", "project/Popups/Pause",
                               "project/Popups/PauseMenu", "project/Popups/GameExit", "project/Popups/LevelSolved",
                               "project/Popups/ToolIngame", "project/Popups/ToolsShop"}) {
        const std::string path = popup;
        builders[path.substr(path.rfind('/') + 1)] = [this, path] { return Popup(path); };
    }
    std::map<std::string, RefCounterPtr<Screen>> built;
    std::map<std::string, int> checked;
    std::istringstream lines(listing);
    std::string screenName, name;
    int left = 0, top = 0, width = 0, height = 0;
    while (lines >> screenName >> name >> left >> top >> width >> height) {
        const auto builder = builders.find(screenName);
        if (builder == builders.end()) {
            continue;
        }
        RefCounterPtr<Screen> & screen = built[screenName];
        if (!screen) {
            screen = builder->second();
        }
        auto * tscreen = dynamic_cast<TScreen *>(screen.Get());
        ASSERT_TRUE(tscreen) << screenName;
        TButton * button = nullptr;
        RefCounterPtr<TButton> found;
        // The tools row's buttons are the row's own.
        if (screenName == "GameUI" && name.compare(0, 5, "tool_") == 0) {
            const bool buy = name.size() > 4 && name.compare(name.size() - 4, 4, "_buy") == 0;
            const std::string tool = buy ? name.substr(0, name.size() - 4) : name;
            if (const auto * entry = ui->GetUIPanel().GetToolRow().FindEntry(tool)) {
                button = (buy ? entry->buy : entry->apply).Get();
            }
        } else if (tscreen->GetObjects().FindTypedObjectDeep(name, found)) {
            button = found.Get();
        }
        if (!button) {
            continue;
        }
        ++checked[screenName];
        RectT<float> rect;
        button->GetParentObjectRect(rect);
        const PointT<int> topLeft = tscreen->GetCoordConv().WorldToWindow(PointT<float>(rect.left, rect.top));
        const PointT<int> bottomRight =
            tscreen->GetCoordConv().WorldToWindow(PointT<float>(rect.right, rect.bottom));
        // Within a pixel: the conversion to the window rounds.
        const int expected[] = {left, top, left + width, top + height};
        const int actual[] = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1) << screenName << " " << name << " edge " << i;
        }
    }
    EXPECT_EQ(checked, (std::map<std::string, int>{{"ChooseBox", 5}, {"GameExit", 3}, {"GameUI", 18}, {"LevelSolved", 2},
                                                   {"MainMenu", 9}, {"NewPlayer", 2}, {"Pause", 1}, {"PauseMenu", 8},
                                                   {"SelectPlayer", 4}, {"ToolIngame", 3}, {"ToolsShop", 3},
                                                   {"TrophyRoom", 3}}));
    manager->ReleaseScreens();
}

// A tutorial that points at nothing stands where its description puts it, wholly in the
// window, so that the player can click it away (a click inside closes it; it has no button
// for Return).
TEST_F(BrimDataTest, TutorialsWithoutATargetStandInTheWindow)
{
    const RectT<float> world(0.0f, 0.0f, 800.0f, 600.0f);
    for (const PointT<int> direction : {PointT<int>(0, 0), PointT<int>(0, 1)}) {
        const RefCounterPtr<TarnelCore::TutorialPopup> popup =
            TarnelCore::TutorialPopup::Create(std::string(), direction, Tutorial(), "tutorial_selectlevel");
        RectT<float> rect;
        popup->GetScreenRect(rect);
        EXPECT_TRUE(rect.left >= world.left && rect.top >= world.top && rect.right <= world.right &&
                    rect.bottom <= world.bottom)
            << direction.y << ": " << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom;
        EXPECT_TRUE(rect.Contains(PointT<float>(400.0f, 300.0f - 30.0f * direction.y))) << direction.y;
    }
}

// Every location shows on a location screen whose effect objects hold what a found object, a
// hint, an advice and a passage ask for.
TEST_F(BrimDataTest, EveryLocationScreenHasItsEffects)
{
    for (const char * name : {"mill", "harbour", "attic"}) {
        SCOPED_TRACE(name);
        const RefCounterPtr<TarnelCore::Location> location = State().GetLocationManager().FindLocation(name);
        ASSERT_TRUE(location);
        ScreenRefCounterPtr<TarnelCore::LocationScreen> screen;
        try {
            screen = TarnelCore::LocationScreen::Create(*setup.context, *location, ProgressInfo::NoProgress(), nullptr);
        } catch (const Exception & error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        RefCounterPtr<TObjectList> effects;
        screen->GetEffectObjects(effects);
        ASSERT_TRUE(effects);
        for (const std::string & emitter : std::vector<std::string>{"SearchObjectVanishBang", "SearchObjectVanishByTool_tool_5", "SearchObjectFoundTrail",
                                          "SpecialSearchObjectFoundTrail", screen->GetAdviceEffectName(0),
                                          screen->GetAdviceEffectName(1)}) {
            RefCounterPtr<TParticleEmitter> found;
            EXPECT_TRUE(effects->FindTypedObject(emitter, found)) << emitter;
        }
        RefCounterPtr<TImage> marker;
        EXPECT_TRUE(effects->FindTypedObject("ActivePassage", marker));
        screen->DetachLocation();
    }
    // The hint tool's sparkle and the vanish settings.
    EXPECT_FALSE(EasySettings(XmlPath("project/Effects/HintEffect/tool_1"))->GetString("Source", std::string()).empty());
    EXPECT_GT(EasySettings(XmlPath("project/Effects/SearchObjectVanish"))->GetFloat("TrailSpeed", 0.0f), 0.0f);
}

// Every call of a level script, as the game reads it, names a function of the game, and the
// object and passage that a call names by its first argument are in the level's location.
TEST_F(BrimDataTest, LevelScriptsCallGameFunctionsOnObjectsOfTheirLocation)
{
    std::map<std::string, RefCounterPtr<TarnelCore::ScriptFunction>> functions;
    for (const auto & function : TarnelCore::CreateScriptFunctions()) {
        functions[function->GetName()] = function;
    }
    const std::regex call("([A-Za-z_][A-Za-z0-9_]*)\\s*\\(\\s*(\"([^\"]*)\")?");
    int calls = 0;
    int references = 0;
    for (const char * name : {"mill", "harbour", "attic"}) {
        SCOPED_TRACE(name);
        const RefCounterPtr<TarnelCore::Location> location = State().GetLocationManager().FindLocation(name);
        ASSERT_TRUE(location);
        const auto script = State().GetLevelManager().FindLevelScript(name, "WordListLevel");
        ASSERT_TRUE(script);
        const std::string text = script->GetLuaScript();
        for (std::sregex_iterator match(text.begin(), text.end(), call), end; match != end; ++match) {
            ++calls;
            const std::string function = (*match)[1];
            const auto found = functions.find(function);
            if (found == functions.end()) {
                ADD_FAILURE() << function << " is no function of the game";
                continue;
            }
            const bool onObject = dynamic_cast<const TarnelCore::ScriptFunctionObject *>(found->second.Get()) != nullptr;
            const bool onPassage = dynamic_cast<const TarnelCore::ScriptFunctionPassage *>(found->second.Get()) != nullptr;
            if (!onObject && !onPassage) {
                continue;
            }
            ++references;
            TarnelCore::LocFindObjectsForScriptOperation find((*match)[3]);
            location->Accept(find, false);
            bool passage = false;
            for (const auto & object : find.GetObjects()) {
                passage = passage || dynamic_cast<const TarnelCore::LocPassage *>(object.Get()) != nullptr;
            }
            EXPECT_FALSE(find.GetObjects().empty()) << function << " names " << (*match)[3];
            EXPECT_TRUE(passage || !onPassage) << function << " names " << (*match)[3];
        }
    }
    EXPECT_GE(calls, 12);
    // The scene's lantern is shown and given a remark.
    EXPECT_EQ(references, 2);
}

TEST_F(BrimDataTest, EveryCueIsInTheSoundCatalogueWithItsFile)
{
    RefCounterPtr<XmlNode> catalogue = LoadDocument("xml/sfx.xml");
    for (const char * cue : {"choose_menu", "click_arrow", "move_slidecontrol", "open_sound", "close_sound", "location_locked",
                             "location_unlocked", "achievement", "get_coins", "spend_coins", "points_display",
                             "points_count", "points_final", "penalty_on", "penalty_off", "hint_action", "explorer_tool",
                             "explorer_tool_end", "flashlight", "flashlight_end", "bomb", "timelapse", "timefreeze", "timefreeze_end",
                             "experttime_runningout", "experttime_over", "ho_done", "remark_appear", "gamemusic_menu",
                             "locenv_mill", "locenv_harbour", "locenv_attic"}) {
        RefCounterPtr<XmlNode> event;
        ASSERT_TRUE(catalogue->GetChild(XmlPath(cue), event)) << cue;
        EXPECT_TRUE(ResourceLoader::Instance().Data().IsExisting(ResourceLocator("sfx/" + event->GetString(XmlPath("File1"), std::string()))))
            << cue;
    }
}

// Every level of the catalogue: its description and settings load into a location without a
// warning (which would mean layers left out), its thumbnail exists, it has a script, every
// search object has a name in both languages and a picture for the picture list, every passage
// leads to a location, and every particle sample names an effect file that is there (a missing
// one would start nothing, silently). Some level draws in several level folders, some object
// stands at one of several places (its places merged into one object) and some object is
// animated.
// A screen of another shape than the game's 4:3 shows the whole world undistorted, with
// stripes beside or above and below it.
TEST_F(BrimDataTest, TheGameKeepsItsProportionsOnScreensOfAnotherShape)
{
    WorldProjection projection(*EasySettings(XmlPath("framework/GameContext/GameWorld")));
    const struct {
        PointT<int> screen;
        RectT<float> shown;
    } cases[] = {{{800, 600}, {0, 0, 800, 600}},
                 {{1280, 720}, {160, 0, 1120, 720}},
                 {{1280, 1024}, {0, 32, 1280, 992}}};
    for (const auto & c : cases) {
        RectT<float> world;
        RectT<float> window;
        projection.GetMapRects(c.screen, &world, &window);
        EXPECT_EQ(world, RectT<float>(0, 0, 800, 600)) << c.screen.x << "x" << c.screen.y;
        for (const auto & [got, wanted] : {std::pair(window.left, c.shown.left), std::pair(window.top, c.shown.top),
                                           std::pair(window.right, c.shown.right),
                                           std::pair(window.bottom, c.shown.bottom)}) {
            EXPECT_NEAR(got, wanted, 0.01f) << c.screen.x << "x" << c.screen.y;
        }
    }
}

// The objects of a location that its special search may star in a level: search objects
// there from the start, off every list of the level, whose text id no other object carries.
std::vector<std::string> BonusObjects(const TarnelCore::Location & location, TarnelCore::LevelScript & level)
{
    std::set<std::string> listed;
    for (const auto & block : dynamic_cast<TarnelCore::SearchPoolHOTask &>(*level.GetTask()).GetPool().blocks) {
        for (const TarnelCore::SearchId & id : block->GetSearchIds()) {
            listed.insert(id.GetText());
        }
    }
    std::vector<std::string> bonus;
    for (const auto & folder : location.GetLevelFolders()) {
        for (const auto & object : folder->GetObjects()) {
            const std::string * textId = object->GetTextId();
            if (object->GetObjectType() != TarnelCore::LocObjectSearch || !object->GetSettings().IsInitiallyExisting() ||
                !textId || listed.count(*textId) != 0) {
                continue;
            }
            TarnelCore::LocFindObjectsByTextIdOperation sharing(*textId);
            location.Accept(sharing, false);
            if (sharing.GetObjects().size() == 1) {
                bonus.push_back(object->GetName());
            }
        }
    }
    return bonus;
}

TEST_F(BrimDataTest, EveryLevelHasItsDocumentsScriptAndObjectTexts)
{
    TarnelCore::GameState & state = State();
    RefCounterPtr<XmlNode> catalogue = LoadDocument("xml/locations.xml");
    int levels = 0;
    int hidden = 0;
    int layered = 0;
    int wandering = 0;
    int animated = 0;
    for (RefCounterPtr<XmlNode> box = catalogue->GetFirstChild(); box; box = box->GetNextSibling()) {
        if (box->GetName() != "Location") {
            continue;
        }
        for (RefCounterPtr<XmlNode> level = box->GetFirstChild(); level; level = level->GetNextSibling()) {
            if (level->GetName() != "Location") {
                continue;
            }
            const std::string name = level->GetString(XmlPath("Name"), std::string());
            SCOPED_TRACE(name);
            ++levels;
            EXPECT_TRUE(ResourceLoader::Instance().Data().IsExisting(ResourceLocator(level->GetString(XmlPath("Source"), std::string()) + ".png")));
            const RefCounterPtr<TarnelCore::Location> location = state.GetLocationManager().FindLocation(name);
            ASSERT_TRUE(location);
            EXPECT_TRUE(location->GetWarnings().GetWarnings().empty()) << location->GetWarnings().GetWarnings().front();
            layered += location->GetLevelFolders().size() > 1 ? 1 : 0;
            for (const auto & sample : location->GetParticles().GetSamples()) {
                EXPECT_TRUE(ResourceLoader::Instance().Data().IsExisting(
                    ResourceLocator("gfx/project/effects/locations/" + sample->GetFile())))
                    << sample->GetName() << ": " << sample->GetFile();
            }
            EXPECT_TRUE(ResourceLoader::Instance().Data().IsExisting(ResourceLocator("xml/locations/" + name + "_settings.xml")));
            const auto script = state.GetLevelManager().FindLevelScript(name, "WordListLevel");
            ASSERT_TRUE(script);
            EXPECT_NE(script->GetLuaScript().find("RunHOTask()"), std::string::npos);
            // The XML reader condenses a text's white space, so a script arrives as one line;
            // a line comment would make the rest of it a comment too.
            EXPECT_EQ(script->GetLuaScript().find("--"), std::string::npos) << script->GetLuaScript();
            int objects = 0;
            for (const auto & folder : location->GetLevelFolders()) {
                for (const auto & object : folder->GetObjects()) {
                    // A passage leads to a location of the catalogue.
                    if (const auto * passage = dynamic_cast<const TarnelCore::LocPassage *>(object.Get())) {
                        EXPECT_TRUE(state.GetLocationManager().FindLocation(passage->GetGotoLocation()))
                            << passage->GetGotoLocation();
                    }
                    animated += object->GetObjectType() == TarnelCore::LocObjectAnimation ? 1 : 0;
                    if (object->GetObjectType() != TarnelCore::LocObjectSearch) {
                        continue;
                    }
                    if (const TarnelCore::LocObjectMultiPos * places = object->GetMultiPos()) {
                        wandering += places->GetPositionCount() > 1 ? 1 : 0;
                    }
                    // The picture list shows it by this picture.
                    EXPECT_TRUE(ResourceLoader::Instance().Data().IsExisting(
                        ResourceLocator(object->GetThumbnailName(true) + ".png")))
                        << object->GetThumbnailName(true);
                    hidden += object->GetSettings().IsInitiallyExisting() ? 0 : 1;
                    ++objects;
                    for (const char * language : c_Languages) {
                        EXPECT_FALSE(location->GetVocabulary().GetText(*object->GetTextId(), language).empty())
                            << object->GetName() << " " << language;
                    }
                }
            }
            EXPECT_GE(objects, 4);
            EXPECT_THAT(BonusObjects(*location, *script), ::testing::Not(::testing::IsEmpty()));
        }
    }
    EXPECT_EQ(levels, 6);
    // The scripted scene's lantern waits for its script to show it.
    EXPECT_EQ(hidden, 1);
    EXPECT_GE(layered, 1);
    EXPECT_GE(wandering, 1);
    EXPECT_GE(animated, 1);
}

} // namespace
} // namespace zyn
