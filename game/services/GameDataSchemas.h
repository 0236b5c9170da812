#pragma once

#include "engine/runtime/XmlSchema.h"

namespace TarnelCore {

// The game's data documents as their readers know them: every element and attribute that a
// reader of the document reads is listed here, and only here. The readers load their
// documents through these schemas, so that a name a game maker misspells is logged with the
// file, the line and the nearest known name, and a reader that asks for a name left out of
// its schema is logged as an error.
class GameDataSchemas {
public:
    // xml/levels.xml: the levels of each location, their tasks and scripts.
    static const zyn::XmlSchema & Levels();
    // xml/text_levels.xml: the twin of every location, level and task of xml/levels.xml, with
    // the texts of the blocks of word tasks.
    static const zyn::XmlSchema & LevelTexts();
    // xml/locations.xml: the catalogue of boxes and their locations.
    static const zyn::XmlSchema & LocationCatalogue();
    // xml/locations/NAME.xml: the location's layers.
    static const zyn::XmlSchema & LocationDescription();
    // xml/locations/NAME_ext.xml: close-ups made clonable and layers added to the description.
    // A Group there is an extension of the description's Group of its Name, or, below a
    // GroupExt, a layer as in the description: it is described as either.
    static const zyn::XmlSchema & LocationExtension();
    // The packed pictures of a location's layers (gfx/locations/NAME/packed_PLATFORM/quads.xml),
    // a Group for each layer in the description's order.
    static const zyn::XmlSchema & LocationQuads();
    // xml/locations/NAME_settings.xml: the location's own settings and its objects'.
    static const zyn::XmlSchema & LocationSettings();
    // project/Trophies of xml/project.xml: each trophy by name, with the keys of its kind. Its
    // box names name boxes of the catalogue ("box"), its tool a tool of project/Tools ("tool").
    static const zyn::XmlSchema & Trophies();
    // The player's saved game (save1.dat, ...; GameState::WriteState): what the game wrote,
    // read back; a number outside its row is named with the file's path and line, and its
    // reader uses it as the row says (zyn::DataLimits::ReadSaved).
    static const zyn::XmlSchema & SavedGame();
    // xml/framework.xml: the engine's settings, its screens and popups, and the defaults of
    // every screen ("TScreen") and popup ("TPopup") of both settings documents.
    static const zyn::XmlSchema & FrameworkSettings();
    // xml/project.xml: the game's settings, its screens, popups, tooltips, effects, tools and
    // trophies. Its tables by box and by location name take the names that the game gives
    // ("box", "location"); the settings loader gives none, and the game checks the document
    // again with the catalogue's names.
    static const zyn::XmlSchema & ProjectSettings();
};

} // namespace TarnelCore
