// Builds a small location of the tests' object kind, with the game's multi-position search
// and inventory objects and passages (one with "open" and "closed" pictures and an opening
// animation, one without), whose "_settings" document is the input
// up to its first NUL byte; the rest is loaded as the saved state of every object. Each
// object's settings and state must write, read and write again to the same text, and the
// numbers a state loads must be finite.
#include "FuzzDataFolder.h"
#include "FuzzRoundTrip.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"

#include "support/TestLocObjects.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char * const c_Description =
    "<Location><Group><Type>Folder</Type><Name>room</Name>"
    "<Group><Type>Folder</Type><Name>level</Name>"
    "<Group><Type>Background</Type><Name>wall</Name><ExtractId>1</ExtractId></Group>"
    "<Group><Type>SearchObject</Type><Name>cup 1</Name><ExtractId>2</ExtractId><MultiPosition>1</MultiPosition></Group>"
    "<Group><Type>SearchObject</Type><Name>cup 2</Name><ExtractId>3</ExtractId><MultiPosition>1</MultiPosition></Group>"
    "<Group><Type>Mask</Type><Name>door</Name><ExtractId>4</ExtractId></Group>"
    "<Group><Type>SearchObject</Type><Name>cup 3</Name><ExtractId>5</ExtractId><MultiPosition>1</MultiPosition></Group>"
    "<Group><Type>Inventory</Type><Name>coin 1</Name><ExtractId>6</ExtractId><MultiPosition>1</MultiPosition></Group>"
    "<Group><Type>LocationPassage</Type><Name>gate</Name><ExtractId>7</ExtractId>"
    "<Group><Type>Image</Type><Name>open</Name>"
    "<Group><Type>Animation</Type><Name>swing</Name><ExtractId>8</ExtractId>"
    "<Group><Type>Image</Type><Name>frame</Name><Source>gfx/frame</Source></Group></Group></Group>"
    "<Group><Type>Image</Type><Name>closed</Name></Group></Group>"
    "<Group><Type>SubLocationPassage</Type><Name>arch</Name><ExtractId>9</ExtractId></Group>"
    "</Group></Group></Location>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    fuzz::WriteDataFile("xml/locations/fuzz.xml", c_Description);
    fuzz::WriteDataFile("xml/locations/fuzz_settings.xml", fuzz::TakePart(rest));
    fuzz::WriteDataFile("xml/fuzz_state.xml", rest);
    try {
        const zyn::RefCounterPtr<TarnelCore::LocVocabulary> vocabulary = new TarnelCore::LocVocabulary;
        const zyn::RefCounterPtr<TarnelCore::Location> location =
            new TarnelCore::Location("fuzz", *vocabulary, zyn::test::TestLocObjectFactory());
        zyn::RefCounterPtr<zyn::XmlNode> state;
        zyn::ResourceLoader::Instance().Xml().LoadXmlFileEx("xml/fuzz_state", state, false);
        for (const auto & object : location->GetLevelFolders().front()->GetObjects()) {
            fuzz::CheckRoundTrip([&](zyn::XmlNode & node) { object->GetSettings().Write(node); },
                           [&](const zyn::XmlNode & node) { object->GetSettings().Read(node); });
            if (!state) {
                continue;
            }
            object->GetGameState().Load(*state);
            const zyn::PointT<float> translation = object->GetImage().Placement().GetTranslation();
            if (!std::isfinite(translation.x) || !std::isfinite(translation.y)) {
                std::abort();
            }
            fuzz::CheckRoundTrip([&](zyn::XmlNode & node) { object->GetGameState().Save(node); },
                           [&](const zyn::XmlNode & node) { object->GetGameState().Load(node); });
        }
    } catch (const zyn::Exception &) {
    }
    return 0;
}
