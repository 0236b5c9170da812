/*
 * Builds the game's locations at construction from the catalogue's names, skipping names that have
 * no description resource. It also finds a location by name. NextLocationName steps through a list
 * cyclically.
 */
#include "game/flow/LocationManager.h"

#include "engine/resources/DataResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/FrameworkLog.h"
#include "game/flow/LocationTree.h"
#include "game/locations/LocationPaths.h"

#include <algorithm>

namespace TarnelCore {

LocationManager::LocationManager(const zyn::ProgressInfo & progress, const LocObjectFactory & factory)
    : m_pVocabulary(new LocVocabulary)
{
    // ListLocationNames reads the default catalogue, listing boxes and levels alike, each before
    // its children.
    std::vector<std::string> names;
    ListLocationNames(names);
    const zyn::DataResourceLoader & data = zyn::ResourceLoader::Instance().Data();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string description = GetLocationDescriptionPath(names[i]);
        // Only names whose description resource exists become locations; a skipped name still
        // advances the progress.
        if (data.IsExisting(description)) {
            m_Locations.emplace_back(new Location(names[i], *m_pVocabulary, factory));
        } else {
            // A box left out this way stays locked for good: the game maker must hear of it.
            zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, "xml/locations.xml: the Name '" + names[i] +
                                                                     "' has no location description " + description +
                                                                     ".xml; the location is left out.");
        }
        // Progress is the share of names handled: with 4 names it reports 0.25, 0.5, 0.75 and then
        // 1.
        progress.SetProgress(static_cast<float>(i + 1) / static_cast<float>(names.size()));
    }
    // This also reports completion when the catalogue lists no names and the loop never runs.
    progress.SetProgress(1.0f);
}

zyn::RefCounterPtr<Location> LocationManager::FindLocation(const std::string & name) const
{
    const auto found = std::find_if(m_Locations.begin(), m_Locations.end(),
                                    [&name](const zyn::RefCounterPtr<Location> & location) {
                                        return location->GetName() == name;
                                    });
    // A miss gives an empty pointer. If names repeat, the first in list order wins.
    return found == m_Locations.end() ? zyn::RefCounterPtr<Location>() : *found;
}

std::string NextLocationName(const LocationList & locations, const std::string & name)
{
    for (std::size_t i = 0; i < locations.size(); ++i) {
        if (locations[i]->GetName() == name) {
            // The modulo wraps around: in a list of 3, the name at index 2 yields the name at
            // index 0, and a list of one yields the name itself.
            return locations[(i + 1) % locations.size()]->GetName();
        }
    }
    return std::string();
}

} // namespace TarnelCore
