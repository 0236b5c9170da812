/*
 * Times the location pipeline stage by stage on generated documents: parsing a description of
 * 1,010 layers into an XML tree, building the layer tree from that tree, folding 200
 * multi-position layers into folders, resetting their objects, and building a whole location with
 * its settings. The shared description and the multi-position layers are built once in
 * function-local statics, so their cost stays outside every timed loop. Each benchmark reports
 * bytes or items per iteration from the same counts its generator uses.
 */
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/Location.h"

#include "support/LocationData.h"
#include "support/LocationXml.h"
#include "support/TestLocObjects.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::XmlElementText;

// A description of 1,000 layers: 10 level folders, each with 33 objects of two parts plus
// one close-up (10 + 10 × (33 × 3 + 1) = 1,010).
const std::string & ThousandLayerDescription()
{
    // The lambda runs only on the first call. Ids are level × 100 + object, so level 2, object 5
    // gives 205; with fewer than 100 objects per level, no two ids collide.
    static const std::string text = [] {
        XmlElementText root = LayerXml("Folder", "bench");
        for (int level = 0; level < 10; ++level) {
            XmlElementText folder = LayerXml("Folder", "level " + std::to_string(level));
            for (int object = 0; object < 33; ++object) {
                const int id = level * 100 + object;
                folder.Add(LayerXml("Background", "object " + std::to_string(id))
                               .Key("ExtractId", std::to_string(id))
                               .Key("Source", "gfx/locations/bench/object" + std::to_string(id))
                               .Key("Position", PositionText(id, id + 40, id, id + 30))
                               .Add(LayerXml("Image", "picture").Key("Position", PositionText(id, id + 40, id, id + 30)))
                               .Add(LayerXml("Mask", "mask")));
            }
            // The close-up is added after the 33 objects, so it is the last child of each level
            // folder.
            root.Add(folder.Add(LayerXml("Closeup", "closeup " + std::to_string(level))));
        }
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Location>" + root.Text() + "</Location>\n";
    }();
    return text;
}

RefCounterPtr<zyn::XmlNode> Parse(const std::string & text)
{
    RefCounterPtr<zyn::MemoryInputStream> stream = new zyn::MemoryInputStream(
        reinterpret_cast<const unsigned char *>(text.data()), static_cast<unsigned>(text.size()), "bench.xml");
    RefCounterPtr<zyn::XmlNode> root;
    // LoadFromStream fills root through its out parameter; the stream is only needed during this
    // call.
    zyn::XmlFactory::LoadFromStream(*stream, root);
    return root;
}

void BM_LocationDescriptionParse(benchmark::State & state)
{
    const std::string & text = ThousandLayerDescription();
    for (auto _ : state) {
        // The returned pointer is a temporary, so releasing the tree at the end of each iteration
        // is timed along with the parse.
        benchmark::DoNotOptimize(Parse(text).Get());
    }
    // Bytes are iterations × text size, so the report reads as parse throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LocationDescriptionParse)->Unit(benchmark::kMillisecond);

void BM_LocationLayerTreeBuild(benchmark::State & state)
{
    // The document is parsed once, outside the loop, so only the building of the layers is timed.
    const RefCounterPtr<zyn::XmlNode> document = Parse(ThousandLayerDescription());
    const RefCounterPtr<zyn::XmlNode> group = document->GetTiChildNode("Group");
    for (auto _ : state) {
        RefCounterPtr<TarnelCore::LocLayer> root = new TarnelCore::LocLayer(*group, nullptr);
        benchmark::DoNotOptimize(root.Get());
    }
    // 1010 is the layer count of the shared description, so each build counts as 1,010 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1010));
}
BENCHMARK(BM_LocationLayerTreeBuild)->Unit(benchmark::kMillisecond);

// 200 "MultiPosition" layers: 40 search objects of 5 positions each.
const RefCounterPtr<TarnelCore::LocLayer> & MultiPositionLayers()
{
    static const RefCounterPtr<TarnelCore::LocLayer> layers = [] {
        XmlElementText root = LayerXml("Folder", "bench");
        XmlElementText folder = LayerXml("Folder", "level");
        for (int position = 0; position < 5; ++position) {
            for (int object = 0; object < 40; ++object) {
                // Names are "item<object> <position>", for example "item7 3". The five layers of
                // one object differ only in the suffix.
                folder.Add(LayerXml("SearchObject", "item" + std::to_string(object) + " " + std::to_string(position))
                               .Key("MultiPosition", "true"));
            }
        }
        // This document has no Location wrapper or XML header. The layer is built from the
        // document node itself rather than from a child.
        const RefCounterPtr<zyn::XmlNode> document = Parse(root.Add(folder).Text());
        return RefCounterPtr<TarnelCore::LocLayer>(new TarnelCore::LocLayer(*document, nullptr));
    }();
    return layers;
}

// The game's factory folds the layers: every layer is first offered to all multi-position
// objects built so far.
void BM_LocationFolderBuildMultiPosition(benchmark::State & state)
{
    for (auto _ : state) {
        // A fresh warning list in each iteration keeps warnings from piling up across runs.
        RefCounterPtr<TarnelCore::LocWarningList> warnings = new TarnelCore::LocWarningList;
        RefCounterPtr<TarnelCore::LocFolder> folders = new TarnelCore::LocFolder(*MultiPositionLayers(), warnings.Get());
        benchmark::DoNotOptimize(folders.Get());
    }
    // 200 is 5 positions × 40 objects, one item per layer.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 200));
}
BENCHMARK(BM_LocationFolderBuildMultiPosition)->Unit(benchmark::kMicrosecond);

// The reset of those 40 objects, as every new level does: each draws its position anew and
// shows only that one.
void BM_MultiPositionReset(benchmark::State & state)
{
    // The folders are built once, with no warning list, so the loop times only the resets.
    const RefCounterPtr<TarnelCore::LocFolder> folders = new TarnelCore::LocFolder(*MultiPositionLayers(), nullptr);
    // The first subfolder is the "level" folder, which holds all 40 objects.
    const TarnelCore::LocObjectList & objects = folders->GetSubFolders().front()->GetObjects();
    for (auto _ : state) {
        for (const auto & object : objects) {
            object->GetGameState().Reset();
        }
        // Reading one selected position keeps the resets from being optimized away.
        benchmark::DoNotOptimize(objects.front()->GetMultiPos()->GetSelectedPosition());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * objects.size()));
}
BENCHMARK(BM_MultiPositionReset)->Unit(benchmark::kMicrosecond);

// A location of 1,001 layers and 300 objects built from its documents, as the game state
// builds every location of the catalogue at start: 10 level folders of 30 objects (each with
// an image and a mask layer) and a close-up of 8 ignored layers, and a settings document
// that gives every object a script name and a pivot.
void BM_LocationBuild(benchmark::State & state)
{
    zyn::test::LocationDataFolder data;
    XmlElementText root = LayerXml("Folder", "bench");
    std::string settings = "<OriginalDimensions>1360, 800</OriginalDimensions>";
    for (int level = 0; level < 10; ++level) {
        XmlElementText folder = LayerXml("Folder", "level " + std::to_string(level));
        for (int object = 0; object < 30; ++object) {
            // Ids start at 1: level 0, object 0 gives "1", and level 9, object 29 gives "930".
            const std::string id = std::to_string(level * 100 + object + 1);
            folder.Add(LayerXml("SearchObject", "object " + id)
                           .Key("ExtractId", id)
                           .Key("Position", PositionText(0, 40, 0, 30))
                           .Add(LayerXml("Image", "picture").Key("Source", "gfx/locations/bench/object" + id))
                           .Add(LayerXml("Mask", "mask")));
            // Each object has a settings element named Object<id>, with script name item<id> and
            // pivot "<id>, 5".
            settings += "<Object" + id + "><ScriptName>item" + id + "</ScriptName><Attributes><pivot><Pivot>" + id +
                        ", 5</Pivot></pivot></Attributes></Object" + id + ">";
        }
        XmlElementText closeup = LayerXml("Closeup", "closeup " + std::to_string(level));
        // There are 8 image layers per close-up, which gives 10 × 8 = 80 of the 1,001 layers.
        for (int layer = 0; layer < 8; ++layer) {
            closeup.Add(LayerXml("Image", "part " + std::to_string(layer)));
        }
        root.Add(folder.Add(closeup));
    }
    // Both documents are written once before the loop, so only the construction of the location is
    // timed.
    data.WriteDescription("bench", root);
    data.WriteSettings("bench", settings);
    const RefCounterPtr<TarnelCore::LocVocabulary> vocabulary = new TarnelCore::LocVocabulary;
    const zyn::test::TestLocObjectFactory factory;
    for (auto _ : state) {
        RefCounterPtr<TarnelCore::Location> location = new TarnelCore::Location("bench", *vocabulary, factory);
        benchmark::DoNotOptimize(location.Get());
    }
    // 300 is 10 levels × 30 objects.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 300));
}
BENCHMARK(BM_LocationBuild)->Unit(benchmark::kMillisecond);

} // namespace
