// Shows a small location of backgrounds on its screen over a recording renderer. The input is
// split at NUL bytes into the location's "_settings" document, the mask picture, the
// picture the objects draw and, last, the saved state of every object. Broken pictures may
// only fail the binding with an exception; every object answers hit tests all over the
// location, and its state writes, reads and writes again to the same text.
#include "FuzzDataFolder.h"

#include "engine/graphics/recording/RecordingRenderer.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/screens/GameContext.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/FakeWindow.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A room with one level folder: a background and the "board" click site both draw "gfx/pic", while
// the "lamp" click site's mask child and the "door" mask read "gfx/mask", so each fuzzed picture
// reaches several kinds of object; the Position numbers run from 0 to 84.
const char * const c_Description =
    "<Location><Group><Type>Folder</Type><Name>room</Name>"
    "<Group><Type>Folder</Type><Name>level</Name>"
    "<Group><Type>Background</Type><Name>wall</Name><ExtractId>1</ExtractId><Source>gfx/pic</Source>"
    "<Position>0, 64, 0, 64</Position></Group>"
    "<Group><Type>ClickSite</Type><Name>lamp</Name><ExtractId>2</ExtractId><Position>10, 50, 10, 50</Position>"
    "<Group><Type>Mask</Type><Name>shape</Name><Source>gfx/mask</Source><Position>10, 50, 10, 50</Position></Group>"
    "</Group>"
    "<Group><Type>ClickSite</Type><Name>board</Name><ExtractId>3</ExtractId><Source>gfx/pic</Source>"
    "<Position>20, 84, 20, 84</Position></Group>"
    "<Group><Type>Mask</Type><Name>door</Name><ExtractId>4</ExtractId><Source>gfx/mask</Source>"
    "<Position>0, 40, 40, 80</Position></Group>"
    "</Group></Group></Location>";

// Writes the node into memory and returns its bytes, so two saves compare as exact text.
std::string Text(const zyn::XmlNode & node)
{
    const zyn::RefCounterPtr<zyn::MemoryOutputStream> stream = new zyn::MemoryOutputStream("state.xml");
    zyn::XmlFactory::SaveToStream(*stream, node);
    return std::string(stream->GetData().begin(), stream->GetData().end());
}

// Each call starts from a fresh "State" root, so one save cannot carry elements into the next.
zyn::RefCounterPtr<zyn::XmlNode> SaveState(const TarnelCore::LocObject & object)
{
    zyn::RefCounterPtr<zyn::XmlNode> node;
    zyn::XmlFactory::CreateNewRoot("State", node);
    object.GetGameState().Save(*node);
    return node;
}

void HitEverywhere(const TarnelCore::Location & location)
{
    for (const auto & object : location.GetLevelFolders().front()->GetObjects()) {
        // The grid runs from -3 to 99 in steps of 3, 35 values per axis and 1225 hit tests per
        // object, reaching past the 0 to 84 Position numbers on both sides.
        for (int y = -3; y < 100; y += 3) {
            for (int x = -3; x < 100; x += 3) {
                object->HitTest(zyn::PointT<float>(static_cast<float>(x), static_cast<float>(y)),
                                TarnelCore::HitTestClick);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    fuzz::WriteDataFile("xml/framework.xml", "<framework/>");
    fuzz::WriteDataFile("xml/project.xml", "<project><Screens><Location/></Screens><GameParameters>"
                                           "<TouchArea_PC>3</TouchArea_PC></GameParameters></project>");
    fuzz::WriteDataFile("xml/locations/fuzz.xml", c_Description);
    // Each TakePart cuts the text up to the next NUL byte off rest, so the order of these calls
    // decides which part feeds which file; what follows the third NUL is the state.
    fuzz::WriteDataFile("xml/locations/fuzz_settings.xml", fuzz::TakePart(rest));
    fuzz::WriteDataFile("gfx/mask.png", fuzz::TakePart(rest));
    fuzz::WriteDataFile("gfx/pic.png", fuzz::TakePart(rest));
    fuzz::WriteDataFile("xml/fuzz_state.xml", rest);
    try {
        // A 200 by 200 window with 32 bits, under a renderer that records its calls.
        const zyn::RefCounterPtr<zyn::test::FakeWindow> window(
            new zyn::test::FakeWindow(zyn::VideoMode(200, 200, 32), false));
        const zyn::RefCounterPtr<zyn::impl::RecordingRenderer> renderer(new zyn::impl::RecordingRenderer(*window));
        const zyn::RefCounterPtr<zyn::GameContext> context(new zyn::GameContext(*renderer));
        const zyn::RefCounterPtr<TarnelCore::LocVocabulary> vocabulary = new TarnelCore::LocVocabulary;
        const zyn::RefCounterPtr<TarnelCore::Location> location = new TarnelCore::Location("fuzz", *vocabulary);
        zyn::RefCounterPtr<zyn::XmlNode> state;
        // The state document may not load; state is tested below, and each object is then reset
        // instead.
        zyn::ResourceLoader::Instance().Xml().LoadXmlFileEx("xml/fuzz_state", state, false);
        for (const auto & object : location->GetLevelFolders().front()->GetObjects()) {
            if (state) {
                object->GetGameState().Load(*state);
            } else {
                object->GetGameState().Reset();
            }
            // Saving once turns whatever the input held into the object's own form; loading and
            // saving that again must give the same text, or the run aborts.
            const zyn::RefCounterPtr<zyn::XmlNode> saved = SaveState(*object);
            object->GetGameState().Load(*saved);
            if (Text(*SaveState(*object)) != Text(*saved)) {
                std::abort();
            }
        }
        zyn::ScreenRefCounterPtr<TarnelCore::LocationScreen> screen;
        try {
            // Only the binding is guarded here, so a broken picture still leaves the hit tests and
            // the detach below to run on what was built.
            screen = TarnelCore::LocationScreen::Create(*context, *location, zyn::ProgressInfo::NoProgress(), nullptr);
        } catch (const zyn::Exception &) {
            // A picture that cannot make a mask fails the binding; what was built still answers.
        }
        HitEverywhere(*location);
        // Exactly one side holds the link: with a screen, the screen lets go of the location;
        // without one, the location drops its screen itself.
        if (screen) {
            screen->DetachLocation();
        } else {
            location->DetachScreen();
        }
    } catch (const zyn::Exception &) {
    }
    // Every input is accepted; only a crash, an abort or a sanitizer report fails the run.
    return 0;
}
