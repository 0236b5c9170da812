/*
 * Loads a packed-image index into a map from each image source to its atlas name and
 * packed-rectangle text, then answers lookups from that map. The constructor keeps the index's
 * folder for building atlas paths, loads the index against the atlas-index schema, and runs every
 * usable entry through EntryFault. EntryFault parses the rectangles and asks MissingAtlas whether
 * each atlas texture they span exists. Faults only go to the data-mistake log. Find, GetPackedData
 * and GetAtlasImages only read the finished map.
 */
#include "engine/tobjects/AtlasDataReader.h"

#include "engine/graphics/sprites/AtlasLoader.h"
#include "engine/graphics/sprites/PackedImageRects.h"
#include "engine/resources/CheckedXmlLoader.h"
#include "engine/resources/EngineDataSchemas.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/XmlNode.h"

#include <set>

namespace zyn::impl {
namespace {

// The first atlas picture of the rectangles that the data lacks; empty when all are there.
// Each picture is looked for once per index.
std::string MissingAtlas(const std::string & base, const PackedImageRects & rects, std::set<std::string> & found)
{
    unsigned first = 0;
    unsigned last = 0;
    // When GetAtlases reports false there is no atlas index range to check, and the entry counts
    // as complete.
    if (!rects.GetAtlases(first, last)) {
        return std::string();
    }
    // The bounds are inclusive: with first 2 and last 3, the textures of indices 2 and 3 are
    // checked in that order, and the first absent one is returned.
    for (unsigned index = first; index <= last; ++index) {
        const std::string path = AtlasLoader::MakeAtlasTexturePath(base, static_cast<int>(index));
        // The set is consulted before the resource store, so a texture shared by many entries
        // costs one existence query. Only existing paths are added, so a missing texture is
        // reported again for each entry that uses it.
        if (found.count(path) == 0 && !ResourceLoader::Instance().Data().IsExisting(ResourceLocator(path))) {
            return path;
        }
        found.insert(path);
    }
    return std::string();
}

// Why the entry cannot be drawn from its atlas, after "Image SOURCE"; empty when it can.
std::string EntryFault(const std::string & base, const std::string & rectsText, std::set<std::string> & found)
{
    try {
        // Parsing or checking may throw Exception; the catch below turns that into the fault for
        // unreadable rectangles.
        const RefCounterPtr<PackedImageRects> rects(new PackedImageRects(rectsText));
        const std::string missing = MissingAtlas(base, *rects, found);
        return missing.empty() ? std::string()
                               : " is packed into the atlas " + missing + ", which is missing; the picture shows "
                                 "as a crossed placeholder.";
    } catch (const Exception &) {
        return " has PackedRects that do not read as packed rectangles (cut short?); the game stops where the "
               "picture is shown.";
    }
}

} // namespace

AtlasDataReader::AtlasDataReader(const ResourceLocator & index)
{
    const std::string & text = index.GetLocatorString();
    // The folder is everything before the last slash, so "a/b/quads" gives "a/b". A locator with
    // no slash gives an empty folder, and atlas paths then begin with "/".
    const std::size_t slash = text.rfind('/');
    m_Directory = slash == std::string::npos ? std::string() : text.substr(0, slash);

    RefCounterPtr<XmlNode> root;
    try {
        // A false result leaves the reader with no entries, so every later lookup fails.
        if (!CheckedXmlLoader::LoadEx(index, root, false, EngineDataSchemas::AtlasIndex())) {
            return;
        }
    } catch (const Exception &) {
        // The exception's log record names the broken index; its images are drawn from
        // their plain files.
        return;
    }
    // Shared by all entries, so an atlas texture confirmed for one entry is not queried again for
    // the next.
    std::set<std::string> found;
    for (RefCounterPtr<XmlNode> child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() != "Image") {
            continue;
        }
        const std::string source = child->GetString("Source", std::string());
        std::string atlas = child->GetString("Atlas", std::string());
        std::string rects = child->GetString("PackedRects", std::string());
        if (source.empty() || atlas.empty() || rects.empty()) {
            continue;
        }
        // An entry that cannot be drawn is named when the index is read, before a screen
        // shows its picture.
        const std::string fault = EntryFault(m_Directory + "/" + atlas, rects, found);
        if (!fault.empty()) {
            DataMistakes::Report(child->Where() + ": Image " + source + fault);
        }
        // Stored whatever the fault, so lookups still return it. Assignment by key leaves a
        // repeated Source with only its last values.
        m_Entries[source] = Entry(std::move(atlas), std::move(rects));
    }
}

const AtlasDataReader::Entry * AtlasDataReader::Find(const std::string & source) const
{
    // The exact string is tried first, so a source stored literally matches without any locator
    // conversion.
    auto found = m_Entries.find(source);
    if (found != m_Entries.end()) {
        return &found->second;
    }
    // Strings that cannot form a locator get no platform variants and end here without an entry.
    if (!ResourceLocator::IsValidLocatorString(source)) {
        return nullptr;
    }
    const ResourceLocator locator(source);
    // The platform-specific form is tried before the platform-independent one, so an entry for the
    // current platform wins over a generic one.
    found = m_Entries.find(locator.PlatformSpecific(PlatformId(true)).GetLocatorString());
    if (found == m_Entries.end()) {
        found = m_Entries.find(locator.PlatformIndepenent().GetLocatorString());
    }
    return found == m_Entries.end() ? nullptr : &found->second;
}

bool AtlasDataReader::GetPackedData(const std::string & source, std::string * atlasPath,
                                    std::string * packedRects) const
{
    const Entry * entry = Find(source);
    if (!entry) {
        return false;
    }
    // Either output may be null to skip it; the atlas path joins the index folder and the stored
    // atlas name with a slash.
    if (atlasPath) {
        *atlasPath = m_Directory + "/" + entry->first;
    }
    if (packedRects) {
        *packedRects = entry->second;
    }
    return true;
}

void AtlasDataReader::GetAtlasImages(std::vector<std::string> & sources) const
{
    // Nothing is cleared first, so the caller's earlier contents stay in front of the appended
    // keys.
    for (const auto & entry : m_Entries) {
        sources.push_back(entry.first);
    }
}

} // namespace zyn::impl
