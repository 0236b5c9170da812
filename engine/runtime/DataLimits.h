#pragma once

#include "engine/runtime/XmlSchema.h"

#include <string>
#include <vector>

namespace zyn {

class XmlNode;

// The numbers that a key of a data document takes, and what its reader does with a number
// outside them.
struct DataLimit {
    // The root element of the document ("project"), "" for both settings documents, or a part
    // that several documents hold alike (DataLimits::c_TimelineDocument), the particle
    // effect files (DataLimits::c_EffectDocument) or the font descriptions
    // (DataLimits::c_FontDocument).
    std::string document;
    // The name of the key's element in the document's schema ("WrongClicksCount", or
    // "TObject Width" for the width that every object and screen reads).
    std::string element;
    // The key as the game maker's guide names it ("`Objects` of `Frenzy`").
    std::string shown;
    bool whole;
    double low;
    double high;
    // What becomes of a number outside the limits, as the log says it ("it is used as written").
    // A reader that puts a default in place of a number says which ("3 is used for 0 or less,
    // a larger one as written"), so that the log's one line on the number tells what is used.
    std::string outcome;
    // Whether low itself lies outside: a time or a speed that its reader needs above 0.
    bool aboveLow = false;
};

// The limits of every number that the game's data documents and particle effect files hold,
// in one table: the schema of each document names a number outside them with its file and
// line (XmlSchema), the effect files' reader refuses a file with one, naming its line, the
// font descriptions' reader leaves out the character of one, naming its line, and the game
// maker's guide lists them from the same table.
class DataLimits {
public:
    DataLimits() = delete;

    // The timelines of the screen animations and of the location objects.
    static const char c_TimelineDocument[];
    // The emitters of either particle effect format.
    static const char c_EffectDocument[];
    // The documents that the game writes and reads back: the player's saved game, the
    // player's own settings ("framework", which the game's framework.xml also calls its root)
    // and the high scores.
    static const char c_SavedGame[];
    static const char c_PlayerSettings[];
    static const char c_HighScores[];
    // The number lists of a bitmap font's description.
    static const char c_FontDocument[];

    static const std::vector<DataLimit> & All();
    // The limit of the element in a document of the root; null when its numbers take any value.
    static const DataLimit * Find(const std::string & root, const std::string & element);
    // Whether the value lies within the limit.
    static bool Within(const DataLimit & limit, double value);
    // The number of the element of a document of the root as its row says that it is used:
    // within the row or used as written, the value; cut to the row where the row says the
    // nearer bound is used; else (its row names a default) the fallback. Says nothing: the
    // document's schema names a number outside its row, once, with its file and line.
    static double Used(const std::string & root, const std::string & element, double value, double fallback);
    // The file as the guide names it: "`xml/project.xml`", or "every settings file".
    static std::string ShownFile(const DataLimit & limit);
    // What the key takes, as the log and the guide say it: "a whole number from 1 to 1000".
    static std::string ShownKind(const DataLimit & limit);
    // The number of a text that reads as one, for the limit of a key whose reader refuses a
    // number outside it (XmlSchemaElement::Reading with ReadsNumberWithin): none else.
    static std::vector<double> NumberOf(const std::string & text);
    // The same of a whole number of any size that a long long holds, as the readers of the
    // documents that the game writes read one, and whether the text reads so.
    static std::vector<double> SavedWholeOf(const std::string & text);
    static bool ReadsSavedWhole(const std::string & text);
    static bool ReadsSavedNumber(const std::string & text);
    // The element of a document that the game writes and reads back that holds a number
    // (whole: a whole one of any size that a long long holds) as ReadSaved reads it, so
    // that a number too large for its reader's type is named as outside its row, not lost.
    static XmlSchemaElement SavedElement(std::string name, bool whole);
    // The number of a document that the game writes and reads back, at the path below the
    // node, read as its row (element of the document root) says: a whole number of any size
    // that a long long holds, or a number; then used as Used says. The fallback where the
    // text is missing or does not read: the document's schema (XmlSchemaElement::Saved) has
    // named that too.
    static double ReadSaved(const XmlNode & node, const std::string & path, const std::string & root,
                            const std::string & element, double fallback);
};

} // namespace zyn
