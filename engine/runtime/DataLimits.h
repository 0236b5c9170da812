#pragma once

#include <string>
#include <vector>

namespace zyn {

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
    // The number lists of a bitmap font's description.
    static const char c_FontDocument[];

    static const std::vector<DataLimit> & All();
    // The limit of the element in a document of the root; null when its numbers take any value.
    static const DataLimit * Find(const std::string & root, const std::string & element);
    // Whether the value lies within the limit.
    static bool Within(const DataLimit & limit, double value);
    // The file as the guide names it: "`xml/project.xml`", or "every settings file".
    static std::string ShownFile(const DataLimit & limit);
    // What the key takes, as the log and the guide say it: "a whole number from 1 to 1000".
    static std::string ShownKind(const DataLimit & limit);
    // The number of a text that reads as one, for the limit of a key whose reader refuses a
    // number outside it (XmlSchemaElement::Reading with ReadsNumberWithin): none else.
    static std::vector<double> NumberOf(const std::string & text);
};

} // namespace zyn
