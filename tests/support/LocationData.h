#pragma once

#include "support/GameDataFolder.h"
#include "support/LocationXml.h"

#include <string>
#include <vector>

namespace TarnelCore {
class LocObject;
class Location;
} // namespace TarnelCore

namespace zyn::test {

// A game data folder with the documents of locations: descriptions with their "_ext" and
// "_settings" twins, packed quads, the object vocabulary and the project settings. Every file
// written is listed, so that tests can hand all of them to outside checkers.
class LocationDataFolder : public GameDataFolder {
public:
    // "xml/locations/NAME.xml": the root layer and the "ExtractWarnings" texts.
    void WriteDescription(const std::string & name, const XmlElementText & root,
                          const std::vector<std::string> & extractWarnings = {});
    void WriteExtension(const std::string & name, const XmlElementText & root);
    // The body inside the root element "Settings".
    void WriteSettings(const std::string & name, const std::string & body);
    // The quads of packed source 0 on this platform.
    void WriteQuads(const std::string & name, const XmlElementText & root);
    // "xml/text_objects.xml": the body inside its root element.
    void WriteTextObjects(const std::string & body);
    // "xml/project.xml": the body inside the root element "project".
    void WriteProjectSettings(const std::string & body);
    // Any document of the data tree, given whole.
    void WriteDocument(const std::string & relative, const std::string & text);

    const std::vector<std::string> & WrittenFiles() const { return m_Written; }

private:
    std::vector<std::string> m_Written;
};

// The location "garden" with every document a location can have: its description (two
// levels of folders, a close-up, multi-position search objects, an Image under a folder and
// one under the close-up, a passage written "SubLocationPassage", "ExtractWarnings"), its
// "_ext" (a clonable close-up, "GroupExt" layers inserted and appended, an unmatched and a
// repeated group), its quads (fewer groups than layers, a stray element), its "_settings",
// the object vocabulary in English and German and the project settings.
void WriteGardenLocation(LocationDataFolder & folder);

// The object of the location's first level folder that has the name; throws when none has.
TarnelCore::LocObject & LevelObject(const TarnelCore::Location & location, const std::string & name);

} // namespace zyn::test
