// Loads arbitrary bytes as a location: the input, split at its first two NUL bytes, is the
// description, its "_ext" twin and its packed quads, written to a data folder and read
// through the resource loader. A description that loads must give a layer tree whose walks,
// look-ups, moves and folder build work.
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/Location.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path & DataFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("location_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "GameData/xml/locations");
        std::filesystem::create_directories(path / "GameData/gfx/locations/fuzz/packed_PC");
        zyn::ResourceLoader::Instance().SetDataDirectory(path.string());
        std::atexit([] { std::filesystem::remove_all(DataFolder()); });
        return path;
    }();
    return folder;
}

void WritePart(const std::string & relative, const std::string & bytes)
{
    std::ofstream(DataFolder() / "GameData" / relative, std::ios::binary | std::ios::trunc) << bytes;
}

// The next part of the input up to a NUL byte, or the rest.
std::string TakePart(std::string & rest)
{
    const std::size_t end = rest.find('\0');
    std::string part = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return part;
}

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
    WritePart("xml/locations/fuzz.xml", TakePart(rest));
    WritePart("xml/locations/fuzz_ext.xml", TakePart(rest));
    WritePart("gfx/locations/fuzz/packed_PC/quads.xml", rest);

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
    zyn::RefCounterPtr<TarnelCore::LocFolder> folders = new TarnelCore::LocFolder(*root, warnings.Get());
    return 0;
}
