/*
 * Builds a small playable game for tests. The constructor writes locations, two rooms, screens and
 * pictures into the game's data and builds the game. It then sets up either a real window with GL
 * or a fake screen, and creates the screen manager, game screen, runner and helper over that
 * context. Modal loops come from a factory that makes SteppingLoop, which runs frames through
 * Frame. Frame counts frames against maxFrames, renders only while the window is not suspended,
 * and then calculates.
 */
#include "support/FixtureGame.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/ParticleFrameBudget.h"
#include "engine/shell/MessageLoop.h"
#include "game/flow/GameState.h"
#include "game/flow/HOTaskWaitedOp.h"
#include "game/flow/LevelScript.h"
#include "game/locations/FindLocObjectForScript.h"
#include "game/locations/LocObject.h"
#include "game/search/HOCollector.h"
#include "game/services/GameExtraSettingsObserver.h"
#include "game/ui/GameUIScreen.h"

#include "support/CatalogueData.h"
#include "support/GameUIData.h"
#include "support/InGamePopupData.h"
#include "support/LocationXml.h"
#include "support/PaintedLocation.h"
#include "support/RemarkData.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

namespace zyn::test {
namespace {

constexpr int c_ObjectSize = 100;

std::string Entry(const std::string & name, const std::string & children = std::string())
{
    // Entry("a") gives "<Location><Name>a</Name><Source>pic_a</Source></Location>", with any
    // children placed before the closing tag.
    return "<Location><Name>" + name + "</Name><Source>pic_" + name + "</Source>" + children + "</Location>";
}

void WriteRoom(LocationDataFolder & data, const FixtureGame::Options & options, int room)
{
    const std::string & name = options.roomNames[room];
    // Only the first room gets background layers.
    const int backgrounds = room == 0 ? options.backgrounds : 0;
    const FixtureGame::Room & more = options.rooms[room];
    XmlElementText level = LayerXml("Folder", "level");
    for (int k = 0; k < backgrounds; ++k) {
        // Backgrounds are 10x10 squares on a 20-pixel grid with 40 per row: k = 41 sits at left
        // 20, top 20.
        const int left = (k % 40) * 20;
        const int top = (k / 40) * 20;
        level.Add(LayerXml("Background", "x" + std::to_string(k)).Key("Position", PositionText(left, left + 10, top, top + 10)));
    }
    for (int k = 0; k < FixtureGame::c_ObjectCount; ++k) {
        const PointT<int> centre = FixtureGame::ObjectPoint(k);
        const int half = c_ObjectSize / 2;
        // Each search object is a 100-pixel square centred on ObjectPoint(k), with ExtractId k + 1
        // so that ids start at 1. searchNames must hold at least c_ObjectCount names.
        level.Add(LayerXml("SearchObjectOptional", options.searchNames[k])
                      .Key("ExtractId", std::to_string(k + 1))
                      .Key("Position", PositionText(centre.x - half, centre.x + half, centre.y - half, centre.y + half)));
    }
    for (const XmlElementText & object : more.objects) {
        level.Add(object);
    }
    data.WriteDescription(name, LayerXml("Folder", name).Add(level));
    data.WriteSettings(name, "<Dimensions>800, 600</Dimensions><OriginalDimensions>800, 600</OriginalDimensions>" +
                                 more.settings);
}

std::string LoopButtons()
{
    std::string buttons;
    // Restart, ChooseLevel and SkipLevel sit at left 620, 680 and 740, top 10.
    int left = 620;
    for (const char * name : {"Restart", "ChooseLevel", "SkipLevel"}) {
        buttons += "<" + std::string(name) + "><Source>gfx/arrow</Source><Position>left " + std::to_string(left) +
                   ", top 10</Position></" + name + ">";
        left += 60;
    }
    return "<TButton>" + buttons + "</TButton>";
}

} // namespace

class FixtureGame::SteppingLoop : public ModalLoop {
public:
    SteppingLoop(FixtureGame & game, Screen & screen) : m_Game(game), m_Screen(&screen), m_Messages(false) {}

    void RunModalLoop(ModalLoopExitCondition & condition, bool /*limitFrameRate*/, bool /*wait*/) override
    {
        // Calculates once before the first frame, then runs frames until the exit condition holds;
        // messages are pumped only when there is a real window.
        m_Game.Calculate(*m_Screen);
        while (!condition.IsExit()) {
            m_Game.Frame(*m_Screen);
            if (m_Game.gl) {
                m_Messages.ProcessMessages(false);
            }
        }
    }
    void RenderUpdate(float seconds) override
    {
        // Advances the clocks by the given seconds and calculates without rendering.
        AdvanceClocks(m_Game.GetRenderer(), seconds);
        m_Game.Calculate(*m_Screen);
    }

private:
    FixtureGame & m_Game;
    ScreenRefCounterPtr<Screen> m_Screen;
    MessageLoop m_Messages;
};

void FixtureGame::SteppingLoopFactory::CreateModalLoop(Screen & screen, RefCounterPtr<ModalLoop> & out)
{
    out = new SteppingLoop(m_Game, screen);
}

FixtureGame::FixtureGame(const Options & options) : m_Options(options), m_LoopFactory(*this)
{
    WriteData(options);
    game.factory.gameAnimations = options.gameAnimations;
    game.Build();
    TarnelCore::GameExtraSettingsObserver::Instance().SetTutorialEnabled(options.tutorials);
    for (const std::string & room : options.roomNames) {
        for (const std::string & name : options.searchNames) {
            // Every search object of both rooms gets its own name as its text id. The reference
            // dynamic_cast throws std::bad_cast for an object that is not a TestLocObject.
            dynamic_cast<TestLocObject &>(LevelObject(game.Find(room), name)).SetTextId(name);
        }
    }
    if (options.realWindow) {
        display = std::make_unique<ExclusiveDisplay>();
        gl = std::make_unique<GLSetup>(PointT<int>(800, 600), false);
        // When GL is not ready, the error is kept and construction stops there, with no context,
        // manager or screens created.
        if (!gl->IsReady()) {
            m_Error = gl->GetError();
            return;
        }
        context = new GameContext(*gl->renderer);
    } else {
        fake = std::make_unique<ScreenSetup>(PointT<int>(800, 600));
        context = fake->context;
    }
    manager = new ScreenManager(*context, &m_LoopFactory);
    gameScreen = new TarnelCore::GameScreen(*manager, State(), ProgressInfo::NoProgress());
    runner = new TarnelCore::GameRunner(*gameScreen, *manager);
    helper = new TarnelCore::BrimGameHelper(*gameScreen, *runner);
    // Fires a mouse enter at (0, 0), with every button released, before any test input.
    const bool released[MouseInput::c_ButtonCount] = {};
    GetWindow().GetMouseInput().FireMouseEnter(PointT<int>(0, 0), released);
}

FixtureGame::~FixtureGame()
{
    // Helper, runner and game screen are released in reverse order of creation before the manager
    // releases its screens. manager is null when GL setup failed.
    helper = nullptr;
    runner = nullptr;
    gameScreen = nullptr;
    if (manager) {
        manager->ReleaseScreens();
    }
}

void FixtureGame::WriteData(const Options & options)
{
    // The start location and one box that holds both rooms.
    game.data.WriteDocument("xml/locations.xml",
                            "<Locations><StartLocation>" + options.startLocation + "</StartLocation>" +
                                Entry("box1", Entry(options.roomNames[0]) + Entry(options.roomNames[1])) + "</Locations>");
    WriteLevelDocuments(game.data, options.levels, options.levelTexts);
    WriteRoom(game.data, options, 0);
    WriteRoom(game.data, options, 1);
    const std::string screens =
        GameUIScreenXml(true, LoopButtons() + options.interfaceObjects, RemarkUIXml() + InGameUIDescriptionsXml()) +
        "<Game><Cache/></Game>";
    WriteLocationScreenProject(game.data,
                               "<Popups>" + InGamePopupsXml() + "<GameAwardShade/>" + options.popups + "</Popups>"
                               "<GameParameters>" + options.gameParameters +
                                   "<DefaultSearchObjectsAmount>3</DefaultSearchObjectsAmount></GameParameters>" +
                                   options.projectSettings,
                               screens, options.locationEffects);
    WriteInGamePopupResources(game.data);
    WriteGameUIData(game.data);
    WriteSoundCatalogue(game.data, {"ingame", "click_arrow"});
    game.data.Write("gfx/white.bmp", BmpBytes(*MakeFilled(200, 140, Color(255, 255, 255, 255))));
    // The buttons' states, so that they are seen and hit where they are drawn.
    for (const char * state : {"_s", "_m", "_p"}) {
        game.data.Write(std::string("gfx/arrow") + state + ".bmp", BmpBytes(*MakeFilled(20, 20, Color(255, 0, 0, 255))));
    }
    if (options.moreData) {
        options.moreData(game.data);
    }
}

void FixtureGame::Frame(Screen & screen)
{
    // The count covers the whole game. Going past maxFrames fails the test and asks the game loop
    // to quit instead of drawing.
    if (++m_Frames > m_Options.maxFrames) {
        ADD_FAILURE() << "the fixture game ran for more than " << m_Options.maxFrames << " frames";
        context->QuitGameLoop();
        return;
    }
    if (onFrame) {
        onFrame(*this);
    }
    // As the game's own loop does for every frame.
    ParticleFrameBudget::Current().BeginFrame();
    Renderer & renderer = GetRenderer();
    AdvanceClocks(renderer, m_Options.frameTime);
    // A suspended window gets no offscreen rendering, no scene and no Display, but the scene is
    // still calculated.
    const bool shown = !GetWindow().IsSuspended();
    if (shown) {
        screen.RenderOffscreen();
        if (renderer.BeginScene()) {
            screen.RenderScene();
            renderer.EndScene();
            // onDrawn runs only after a scene that began and ended.
            if (onDrawn) {
                onDrawn(*this);
            }
        }
    }
    Calculate(screen);
    if (shown) {
        renderer.Display();
    }
}

void FixtureGame::Calculate(Screen & screen)
{
    // The counter is lowered again even when CalcScene throws, so it always holds the depth of
    // nested calculations.
    ++m_Calculating;
    try {
        screen.CalcScene();
    } catch (...) {
        --m_Calculating;
        throw;
    }
    --m_Calculating;
}

void FixtureGame::StartLevelTask()
{
    State().SetMusic("ingame");
    const RefCounterPtr<TarnelCore::LevelScript> level = State().GetCurrentLevelScript();
    RefCounterPtr<TarnelCore::HOCollector> collector;
    // Creates a collector for the current level's task in the current location, starts the
    // hidden-object task on the game screen with it, and adds the task's op to the waited ops.
    TarnelCore::HOCollector::Create(*level->GetTask(), State(), State().GetCurrentLocation(), collector);
    RefCounterPtr<TarnelCore::HOTaskWaitedOp> op;
    gameScreen->StartHOTask(*collector, op);
    gameScreen->AddWaitedOp(op.Get());
}

void FixtureGame::ClickAt(const PointT<int> & point) const
{
    MouseInput & mouse = GetWindow().GetMouseInput();
    // Moves the pointer first so that the press and release land at the point.
    mouse.FireMouseMove(point);
    mouse.FireMouseButtonDown(e_MouseButton::Left);
    mouse.FireMouseButtonUp(e_MouseButton::Left);
}

void FixtureGame::ClickButton(const TButton & button) const
{
    RectT<float> rect;
    button.GetParentObjectRect(rect);
    // The centre of the button's parent-object rect, in world coordinates, converted to window
    // pixels.
    const PointT<float> centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ClickAt(button.GetScreen().GetCoordConv().WorldToWindow(centre));
}

PointT<int> FixtureGame::ObjectPoint(int index)
{
    // Objects lie along y 450 at x 150, 400 and 650 for index 0, 1 and 2.
    return PointT<int>(150 + 250 * index, 450);
}

TarnelCore::LocObject & FixtureGame::ScriptObject(const std::string & name) const
{
    RefCounterPtr<TarnelCore::LocObject> object;
    TarnelCore::FindLocObjectForScript(object, State().GetCurrentLocation(), name);
    // The object is not checked for null, so it must exist in the current location.
    return *object;
}

TarnelCore::LevelSolvedPopup * FixtureGame::LevelSolved() const
{
    return gameScreen->GetGameUI().GetLevelSolvedPopup();
}

} // namespace zyn::test
