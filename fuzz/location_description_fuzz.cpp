// Loads arbitrary bytes as a location: the input, split at its first two NUL bytes, is the
// description, its "_ext" twin and its packed quads, written to a data folder and read
// through the resource loader. A description that loads must give a layer tree whose walks,
// look-ups, moves and folder build work.
#include "FuzzDataFolder.h"

#include "engine/runtime/Exception.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/Location.h"

#include "support/TestLocObjects.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Walk(TarnelCore::LocLayer & layer)
{
    layer.GetRect();
    layer.GetSource();
    layer.FindMaskLayer();
    layer.GetLastLeaf();
    if (!layer.Contains(&layer.GetLastLeaf()) || &layer.GetLastLeaf().GetRoot() != &layer.GetRoot()) {
        std::abort();
    }
    for (const auto & child : layer.GetChildren()) {
        if (child->GetParent() != &layer) {
            std::abort();
        }
        // A short name without "/" is a path that finds a child (the first of that name).
        const std::string name = child->GetName(false);
        if (name.find('/') == std::string::npos && layer.FindChild(name) == nullptr) {
            std::abort();
        }
        Walk(*child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    std::string rest(reinterpret_cast<const char *>(data), size);
    fuzz::WriteDataFile("xml/locations/fuzz.xml", fuzz::TakePart(rest));
    fuzz::WriteDataFile("xml/locations/fuzz_ext.xml", fuzz::TakePart(rest));
    fuzz::WriteDataFile("gfx/locations/fuzz/packed_PC/quads.xml", rest);

    zyn::RefCounterPtr<TarnelCore::LocWarningList> warnings = new TarnelCore::LocWarningList;
    zyn::RefCounterPtr<TarnelCore::LocLayer> root;
    try {
        root = TarnelCore::Location::LoadDescription("fuzz", warnings.Get());
        TarnelCore::Location::LoadPackedQuads("fuzz", *root);
    } catch (const zyn::Exception &) {
        return 0;
    }
    Walk(*root);
    root->Move(1.5f, -2.0f);
    root->Calc(0.016f);
    root->Render(TarnelCore::LocRenderLayer);
    root->ClearPackedRects();
    // The folders are built with the tests' object kind, which takes every object layer.
    zyn::RefCounterPtr<TarnelCore::LocFolder> folders =
        new TarnelCore::LocFolder(*root, warnings.Get(), zyn::test::TestLocObjectFactory());
    return 0;
}
