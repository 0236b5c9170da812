/*
 * Builds the forest search scene on disk and in memory. It writes an optional sound catalogue, a
 * scene of twenty search objects laid out on a grid, the settings, the screen project and two
 * levels' documents. It then builds the game state, sets the objects' text ids, creates the
 * location screen and starts the location's loop. Tests then draw collectors with a seed, click
 * through the window's mouse input and step the clock forward.
 */
#include "support/SearchScene.h"

#include "engine/runtime/Random.h"
#include "engine/shell/Window.h"
#include "game/flow/LevelScript.h"

#include "support/InGamePopupData.h"
#include "support/PaintedLocation.h"

namespace zyn::test {
namespace {

// Object k sits in column k % 8 and row k / 8 of 200-unit cells, inset 50 units, 100 units square.
// For example, k = 9 spans 250 to 350 on both axes.
constexpr int c_Columns = 8;
constexpr int c_Cell = 200;
constexpr int c_Inset = 50;
constexpr int c_Size = 100;

// Covers indexes 0 to 19: 0–2 give "cup", 3–15 give "t" plus the index, and 16–19 are read from
// the table.
std::string TextIdOf(int index)
{
    if (index < 3) {
        return "cup";
    }
    if (index < 16) {
        return "t" + std::to_string(index);
    }
    static const char * const s_Others[] = {"bell", "lamp", "twin", "twin"};
    return s_Others[index - 16];
}

// The search's cues last long enough to be heard running over several frames.
bool WriteSearchSounds(const GameDataFolder & data, const std::vector<std::string> & events)
{
    // With no events no catalogue is written, and soundWritten ends up false.
    if (events.empty()) {
        return false;
    }
    WriteSoundCatalogue(data, events, 0.5f);
    return true;
}

void WriteForest(LocationDataFolder & data, const std::string & projectBody, const std::string & screensBody)
{
    XmlElementText level = LayerXml("Folder", "level");
    for (int k = 0; k < SearchScene::c_ObjectCount; ++k) {
        const int left = (k % c_Columns) * c_Cell + c_Inset;
        const int top = (k / c_Columns) * c_Cell + c_Inset;
        level.Add(LayerXml("SearchObject", "o" + std::to_string(k))
                      .Key("ExtractId", std::to_string(k + 1))
                      .Key("Position", PositionText(left, left + c_Size, top, top + c_Size)));
    }
    data.WriteDescription("forest", LayerXml("Folder", "forest").Add(level));
    // World and original dimensions are both 1600 x 1200, so scene coordinates are used unscaled.
    data.WriteSettings("forest", "<Dimensions>1600, 1200</Dimensions><OriginalDimensions>1600, 1200</OriginalDimensions>");
    WriteLocationScreenProject(data, projectBody, screensBody);
    std::string singles;
    // Builds "t3,t4,…,t15", 13 ids, from which the subset block below draws ObjectCount 11.
    for (int k = 3; k < 16; ++k) {
        singles += (singles.empty() ? "" : ",") + TextIdOf(k);
    }
    WriteLevelDocuments(data,
                        "<LocationForest><LocationName>forest</LocationName><Level1><LevelName>Hunt</LevelName>"
                        "<HOTask><TaskType>wordlist</TaskType><SearchPool>"
                        "<SearchBlock><SearchIds>cup</SearchIds></SearchBlock>"
                        "<SearchBlock><UseSubSet>true</UseSubSet><ObjectCount>11</ObjectCount><SearchIds>" +
                            singles +
                            "</SearchIds></SearchBlock></SearchPool></HOTask><LuaScript/></Level1>"
                            "<Level2><LevelName>Words</LevelName><HOTask><TaskType>wordtask</TaskType>"
                            "<SearchTask1><SearchBlock><SearchIds>cup,t3</SearchIds></SearchBlock></SearchTask1>"
                            "<SearchTask2><SearchBlock><SearchIds>t4</SearchIds></SearchBlock></SearchTask2>"
                            "</HOTask><LuaScript/></Level2></LocationForest>",
                        "<LocationForest><Level1><HOTask/></Level1><Level2><HOTask/></Level2></LocationForest>");
}

} // namespace

SearchScene::SearchScene(const std::string & projectBody, const std::string & screensBody,
                         const std::vector<std::string> & soundEvents)
    : soundWritten(WriteSearchSounds(game.data, soundEvents))
{
    WriteForest(game.data, projectBody, screensBody);
    game.Build();
    // Each built object gets its text id from TextIdOf, giving shared, unique and listed names as
    // the search levels need.
    for (int k = 0; k < c_ObjectCount; ++k) {
        Object(k).SetTextId(TextIdOf(k));
    }
    screen = TarnelCore::LocationScreen::Create(*setup.context, Forest(), ProgressInfo::NoProgress(), game.state.Get());
    Forest().SetEventsEnabled(true);
    // The loop's start is signalled by hand, with events enabled just before it so sinks receive
    // it.
    Forest().Signal(&TarnelCore::LocationEventSink::OnBeginLocationLoop, Forest());
    const bool released[MouseInput::c_ButtonCount] = {};
    // The mouse enters the window at its corner with no button held, before any test fires a move
    // or click.
    setup.window->GetMouseInput().FireMouseEnter(PointT<int>(0, 0), released);
    manager = new ScreenManager(*setup.context, nullptr);
}

SearchScene::~SearchScene()
{
    // Screens are released and the location detached from its screen here, before the members
    // themselves are destroyed.
    manager->ReleaseScreens();
    screen->DetachLocation();
}

RefCounterPtr<TarnelCore::HOCollector> SearchScene::StartTask(unsigned seed, const std::string & level)
{
    // Seeding the global Random makes the drawn subset and its order repeat for the same seed.
    Random::Seed(seed);
    RefCounterPtr<TarnelCore::HOCollector> collector;
    TarnelCore::HOCollector::Create(*State().FindLevelScript("forest", level)->GetTask(), State(), Forest(), collector);
    return collector;
}

TestLocObject & SearchScene::Object(int index) const
{
    return dynamic_cast<TestLocObject &>(LevelObject(Forest(), "o" + std::to_string(index)));
}

void SearchScene::ClickAt(const PointT<int> & point) const
{
    MouseInput & mouse = setup.window->GetMouseInput();
    mouse.FireMouseMove(point);
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseButtonUp(e_MouseButton::Left);
    // A found object's vanish effect ends in the screen's next step: its picture is not
    // shown and the screen has no particles for it.
    screen->CalcScene();
}

void SearchScene::ClickObject(int index) const
{
    // World centre of object k, halved to window pixels because the 800 x 600 window shows the
    // 1600 x 1200 world. For example, k = 9 gives world (300, 300) and window (150, 150).
    const int x = (index % c_Columns) * c_Cell + c_Inset + c_Size / 2;
    const int y = (index / c_Columns) * c_Cell + c_Inset + c_Size / 2;
    ClickAt(PointT<int>(x / 2, y / 2));
}

void SearchScene::StepTo(float seconds)
{
    // Advances by the difference from the last step, so StepTo(1) followed by StepTo(1.5) moves
    // the clocks by 0.5 seconds.
    setup.AdvanceClocks(seconds - m_Time);
    m_Time = seconds;
}

} // namespace zyn::test
