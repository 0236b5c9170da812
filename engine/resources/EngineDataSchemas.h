#pragma once

#include "engine/runtime/XmlSchema.h"

namespace zyn {

// The engine's own data documents as their readers know them: every element and attribute
// that an engine reader of the document reads is listed here, and only here. The readers load
// their documents through these schemas (CheckedXmlLoader), so that a name a game maker
// misspells is logged with the file, the line and the nearest known name, and a reader that
// asks for a name left out of its schema is logged as an error.
class EngineDataSchemas {
public:
    // xml/sfx.xml: sound events by name, in groups of any name nested as deep as wanted.
    static const XmlSchema & SoundCatalogue();
    // A packed-image index (quads.xml): under a root of any name, one Image per source.
    static const XmlSchema & AtlasIndex();
    // NAME_atlas.xml: the sprites of a texture atlas, each an element of any name.
    static const XmlSchema & SpriteAtlas();
    // xml/animations.xml: each screen's animations and their timelines.
    static const XmlSchema & ScreenAnimations();
    // A text document (xml/text_NAME.xml): keys of any name, nested as deep as wanted, whose
    // texts are named by the languages of the game, or "ALL" for every language. A key or a
    // group given twice is read in turn: the later text of a key counts.
    static const XmlSchema & Texts();
    // The object vocabulary (xml/text_objects.xml), a text document whose reader keeps the
    // last of a text id or a language given twice.
    static const XmlSchema & Vocabulary();
    // A player's own settings (PLAYER/framework.dat): the engine's choices, the language, and
    // the game's own flags that it keeps there (its expert mode, parallax, tutorial). What
    // the game wrote, read back: a number outside its row is named with the file's path and
    // line, and its reader uses it as the row says.
    static const XmlSchema & PlayerSettings();
    // The high scores (HighScores.dat of the default player): Record1, Record2, ... each
    // with its Player and Score1, Score2, ...
    static const XmlSchema & HighScores();
    // The names that a text document's schema is given: the languages that the game offers
    // (none before they are known, when a text may take any name).
    static XmlSchemaNames TextNames();
    // The elements with those of a timeline (TimelineAnimation and all below it) added: the
    // schema of every document that holds a timeline is made with it.
    static std::vector<XmlSchemaElement> WithTimeline(std::vector<XmlSchemaElement> elements);
};

} // namespace zyn
