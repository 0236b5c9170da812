/*
 * Checks a parsed TinyXML tree against a table of element descriptions and returns its mistakes as
 * readable lines. Descriptions are built with the XmlSchemaElement factories and chained
 * modifiers, and the XmlSchema constructor then indexes them and attaches numeric limits. Check
 * walks the tree from the root through CheckElement. Each child gets its description from the
 * parent's entries, from nesting or from names of a kind. During the walk a Walk gathers mistakes,
 * names that elements define and references to such names, and the references are resolved only
 * after the whole tree is seen. DescribeAt and UnknownStep reuse the same child lookup for a
 * single element or a slash path.
 */
#include "engine/runtime/XmlSchema.h"

#include "engine/runtime/DataLimits.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/runtime/XmlValue.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <locale>
#include <sstream>
#include <utility>

namespace zyn {
namespace {

// False when nothing follows from, so the pattern "Level#" matches "Level7" but not "Level"
// itself.
bool IsDigits(const std::string & text, std::size_t from)
{
    return from < text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// A name ending in this matches the stem alone or the stem followed by a platform suffix.
const std::string c_AnyPlatform = "{os}";

bool IsPlatformPattern(const std::string & name)
{
    return name.size() >= c_AnyPlatform.size() &&
           name.compare(name.size() - c_AnyPlatform.size(), c_AnyPlatform.size(), c_AnyPlatform) == 0;
}

// Whether the text holds numbers that a limit may bound.
bool IsNumeric(e_XmlText kind)
{
    // Flag and Any texts are left out, so they never get a limit.
    return kind == e_XmlText::Whole || kind == e_XmlText::Number || kind == e_XmlText::Wholes ||
           kind == e_XmlText::Numbers || kind == e_XmlText::Point;
}

bool IsPattern(const std::string & name)
{
    // An empty name is never a pattern.
    return !name.empty() && (name.back() == '#' || name.back() == '*' || IsPlatformPattern(name));
}

// The name without the suffix that a reader's "{os}" adds: "Width_PC" is "Width".
std::string WithoutPlatform(const std::string & name)
{
    // Only the first suffix that matches is stripped, and a name that is nothing but the suffix
    // stays as it is.
    for (const e_Platform platform : {e_Platform::PC, e_Platform::iOS, e_Platform::Android}) {
        const std::string suffix = "_" + PlatformIdString(platform);
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return name.substr(0, name.size() - suffix.size());
        }
    }
    return name;
}

// "#" needs one or more digits after the stem, while "*" accepts any rest, the empty one included,
// so "Level*" also matches "Level". A name shorter than the stem never matches.
bool MatchesStem(const std::string & pattern, const std::string & name)
{
    if (pattern.empty() || (pattern.back() != '#' && pattern.back() != '*')) {
        return pattern == name;
    }
    const std::size_t stem = pattern.size() - 1;
    return name.compare(0, stem, pattern, 0, stem) == 0 && (pattern.back() == '*' || IsDigits(name, stem));
}

// The stem may itself end in "#" or "*", so "Level#{os}" matches both "Level2" and "Level2_iOS".
bool Matches(const std::string & pattern, const std::string & name)
{
    if (!IsPlatformPattern(pattern)) {
        return MatchesStem(pattern, name);
    }
    const std::string stem = pattern.substr(0, pattern.size() - c_AnyPlatform.size());
    return MatchesStem(stem, name) || MatchesStem(stem, WithoutPlatform(name));
}

// An entry of an element's children: "Name" or "Name:Key".
std::string EntryName(const std::string & entry)
{
    // Without a colon the whole entry is the name.
    return entry.substr(0, entry.find(':'));
}

// The names of a list separated by ",", blanks around each left out.
std::vector<std::string> ListedNames(const std::string & text)
{
    // A blank item such as the middle one of "a, ,b" is kept as an empty name, and an empty text
    // gives no names; callers skip the empty ones.
    std::vector<std::string> names;
    std::istringstream list(text);
    for (std::string name; std::getline(list, name, ',');) {
        const std::size_t first = name.find_first_not_of(" \t\r\n");
        const std::size_t last = name.find_last_not_of(" \t\r\n");
        names.push_back(first == std::string::npos ? std::string() : name.substr(first, last - first + 1));
    }
    return names;
}

// Whether an entry of the element names the child exactly, not by a pattern.
bool NamesExactly(const XmlSchemaElement & element, const std::string & child)
{
    // Patterns are skipped, so a child matched only through "Level#" does not count here.
    return std::any_of(element.children.begin(), element.children.end(), [&child](const std::string & entry) {
        const std::string name = EntryName(entry);
        return !IsPattern(name) && name == child;
    });
}

// Lowers byte by byte through std::tolower; used only to compare names for suggestions.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// Edits (insertion, deletion, change, swap of two neighbours) from one text to the other.
std::size_t EditDistance(const std::string & a, const std::string & b)
{
    // Each of a's first i and b's first j characters is a cell, and the swap case lets "Widht"
    // reach "Width" in 1 edit: at i = j = 5 the swapped pair gives d[3][3] + 1 = 1.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// An entry as a game maker would write its name: "Level#" and "Level*" as "Level1",
// "Width{os}" as "Width".
std::string Shown(const std::string & entry)
{
    // The key after a colon is dropped before the name is shown.
    const std::string name = EntryName(entry);
    if (IsPlatformPattern(name)) {
        return name.substr(0, name.size() - c_AnyPlatform.size());
    }
    return IsPattern(name) ? name.substr(0, name.size() - 1) + "1" : name;
}

// The suggestion comes from Nearest over the names that could have been meant, so an empty list
// gives a message with no suggestion.
std::string Unknown(const char * kind, const std::string & name, const std::string & parent,
                    const std::vector<std::string> & known)
{
    const std::string text = std::string("the ") + kind + " " + name + " of " + parent + " is not known";
    const std::string nearest = XmlSchema::Nearest(name, known);
    return nearest.empty() ? text + "; it is not read." : text + "; did you mean " + nearest + "? It is not read.";
}

// What the text does not read as, and what becomes of it; an empty kind when it reads.
struct ValueFault {
    // An empty kind means the text read, and outcome then goes unused.
    std::string kind;
    std::string outcome = c_ValueNotRead;
};

template <class T>
ValueFault ReadFault(const std::string & text)
{
    // The kind named in a fault is ValueKind of the type that failed to read.
    T value{};
    return FromXml(text, value) ? ValueFault() : ValueFault{ValueKind(value)};
}

ValueFault FaultOf(e_XmlText kind, const std::string & text)
{
    switch (kind) {
    case e_XmlText::Whole:
        return ReadFault<int>(text);
    case e_XmlText::Number:
        return ReadFault<float>(text);
    case e_XmlText::Point:
        return ReadFault<PointT<float>>(text);
    case e_XmlText::Wholes:
        return ReadFault<std::vector<int>>(text);
    case e_XmlText::Numbers:
        return ReadFault<std::vector<float>>(text);
    case e_XmlText::Flag:
        // A text that is not a flag word is still read, as false, so its outcome differs from the
        // default.
        return IsFlagWord(text) ? ValueFault() : ValueFault{ValueKind(false), "it reads as false"};
    // Any text reads as it is and never faults.
    case e_XmlText::Any:
        break;
    }
    return ValueFault();
}

template <class T>
std::vector<double> ListNumbers(const std::string & text)
{
    std::vector<T> list;
    // The read result is ignored, because callers ask for numbers only after the text has read
    // without a fault.
    FromXml(text, list);
    return std::vector<double>(list.begin(), list.end());
}

// The numbers of a text that reads as the kind, each as its reader reads it (whole numbers as
// int, so that no large one rounds into its limit): one, or each of a list or a point.
std::vector<double> NumbersOf(e_XmlText kind, const std::string & text)
{
    PointT<float> point;
    double number = 0.0;
    if (kind == e_XmlText::Point) {
        // A point gives two numbers, x then y, so a limit bounds both.
        return FromXml(text, point) ? std::vector<double>{point.x, point.y} : std::vector<double>();
    }
    if (kind == e_XmlText::Wholes) {
        return ListNumbers<int>(text);
    }
    if (kind == e_XmlText::Numbers) {
        return ListNumbers<float>(text);
    }
    // Whole and Number texts are read here as a single double.
    return FromXml(text, number) ? std::vector<double>{number} : std::vector<double>();
}

// The fault of numbers that a text holds: none, or one outside the limit.
ValueFault LimitFault(const DataLimit * limit, const std::vector<double> & numbers)
{
    if (!limit) {
        return ValueFault();
    }
    // An empty list of numbers is within any limit.
    const bool within = std::all_of(numbers.begin(), numbers.end(),
                                    [limit](double number) { return DataLimits::Within(*limit, number); });
    return within ? ValueFault() : ValueFault{DataLimits::ShownKind(*limit), limit->outcome};
}

ValueFault ElementFault(const XmlSchemaElement & element, const std::string & text)
{
    // A reader set by Reading replaces the check of the text kind, and the element's outcome, when
    // given, replaces the default.
    if (element.reads) {
        if (!element.reads(text)) {
            return ValueFault{element.readsKind, element.outcome.empty() ? c_ValueNotRead : element.outcome};
        }
        // Without a numbers function no limit check is done, and the constructor finds no limit
        // for such an element either.
        return element.numbers ? LimitFault(element.limit, element.numbers(text)) : ValueFault();
    }
    ValueFault fault = FaultOf(element.text, text);
    // The element's own outcome replaces the default one, and also the one a flag gives, only when
    // the text faults.
    if (!fault.kind.empty() && !element.outcome.empty()) {
        fault.outcome = element.outcome;
    }
    // The limit is checked only once the text has read, because NumbersOf relies on that.
    return fault.kind.empty() ? LimitFault(element.limit, NumbersOf(element.text, text)) : fault;
}

// "DOCUMENT, line N".
std::string Line(const std::string & document, const TiXmlElement & node)
{
    return document + ", line " + std::to_string(std::max(0, node.Row()));
}

std::string At(const std::string & document, const TiXmlElement & node)
{
    return Line(document, node) + ": ";
}

// What the reader of the element makes of a child given twice, and whether it reads it.
std::pair<const char *, bool> RepeatRead(const XmlSchemaElement & element, const TiXmlElement & child)
{
    // The bool tells CheckElement whether to go on checking the repeated child. A repeated holder
    // in an InTurn parent is read again. A repeated leaf that an InTurn parent takes only through
    // its leavesNamed names is skipped. FirstCounts always skips the repeat, and every other case
    // reads it.
    const bool holdsElements = child.FirstChildElement() != nullptr;
    const bool endsParent = !holdsElements && !element.leavesNamed.empty() && !NamesExactly(element, child.ValueStr());
    if (element.repeat == e_XmlRepeat::InTurn && holdsElements) {
        return {"both are read, the texts of this one replacing those given already.", true};
    }
    if (element.repeat == e_XmlRepeat::FirstCounts || (element.repeat == e_XmlRepeat::InTurn && endsParent)) {
        return {"the first counts, this one is not read.", false};
    }
    return {"this one counts, the earlier one is not read.", true};
}

std::vector<std::string> AttributeNames(const std::vector<XmlSchemaAttribute> & attributes)
{
    std::vector<std::string> names;
    std::transform(attributes.begin(), attributes.end(), std::back_inserter(names),
                   [](const XmlSchemaAttribute & a) { return a.name; });
    return names;
}

} // namespace

// The base factory; Holder and Open build on it with an Any text.
XmlSchemaElement XmlSchemaElement::Text(std::string name, e_XmlText text, std::vector<XmlSchemaAttribute> attributes)
{
    XmlSchemaElement element;
    element.name = std::move(name);
    element.text = text;
    element.attributes = std::move(attributes);
    return element;
}

// The children are entries, "Name" or "Name:Key", that are matched in order by Listed.
XmlSchemaElement XmlSchemaElement::Holder(std::string name, std::vector<std::string> children,
                                          std::vector<XmlSchemaAttribute> attributes)
{
    XmlSchemaElement element = Text(std::move(name), e_XmlText::Any, std::move(attributes));
    element.children = std::move(children);
    return element;
}

// For an open element CheckElement checks the attributes only, and UnknownStep stops at it.
XmlSchemaElement XmlSchemaElement::Open(std::string name, std::vector<XmlSchemaAttribute> attributes)
{
    XmlSchemaElement element = Text(std::move(name), e_XmlText::Any, std::move(attributes));
    element.open = true;
    return element;
}

// Each modifier returns a changed copy, so that descriptions chain:
// Text(...).Unique(...).Outcome(...).
XmlSchemaElement XmlSchemaElement::Nesting() const
{
    XmlSchemaElement element = *this;
    element.nests = true;
    return element;
}

XmlSchemaElement XmlSchemaElement::LeavesNamed(std::string kind) const
{
    XmlSchemaElement element = *this;
    element.leavesNamed = std::move(kind);
    return element;
}

XmlSchemaElement XmlSchemaElement::Defining(std::string kind) const
{
    XmlSchemaElement element = *this;
    element.defines = std::move(kind);
    return element;
}

XmlSchemaElement XmlSchemaElement::ReferringTo(std::string kind) const
{
    XmlSchemaElement element = *this;
    element.refersTo = std::move(kind);
    return element;
}

XmlSchemaElement XmlSchemaElement::ReferringToEach(std::string kind) const
{
    XmlSchemaElement element = ReferringTo(std::move(kind));
    element.refersToEach = true;
    return element;
}

XmlSchemaElement XmlSchemaElement::ChildrenNamed(std::string kind) const
{
    XmlSchemaElement element = *this;
    element.childrenNamed = std::move(kind);
    return element;
}

// The repeat rule is consulted only for a unique element, so it is set together with unique.
XmlSchemaElement XmlSchemaElement::Unique(e_XmlRepeat repeat) const
{
    XmlSchemaElement element = *this;
    element.unique = true;
    element.repeat = repeat;
    return element;
}

XmlSchemaElement XmlSchemaElement::Outcome(std::string words) const
{
    XmlSchemaElement element = *this;
    element.outcome = std::move(words);
    return element;
}

XmlSchemaElement XmlSchemaElement::LimitsOf(std::string document) const
{
    XmlSchemaElement element = *this;
    element.limitsOf = std::move(document);
    return element;
}

// A non-null numbers function is what makes the constructor look up a limit for the element.
XmlSchemaElement XmlSchemaElement::Reading(std::string kind, bool (*reads)(const std::string &),
                                           std::vector<double> (*numbers)(const std::string &)) const
{
    XmlSchemaElement element = *this;
    element.readsKind = std::move(kind);
    element.reads = reads;
    element.numbers = numbers;
    return element;
}

XmlSchema::XmlSchema(std::string root, std::vector<XmlSchemaElement> elements)
    : m_Root(std::move(root)), m_Elements(std::move(elements))
{
    // Readers' lookups find descriptions all the time: by name at once, patterns in order.
    for (std::size_t index = 0; index < m_Elements.size(); ++index) {
        XmlSchemaElement & element = m_Elements[index];
        // Limits are looked up under the description's limitsOf document, or under the root's name
        // when it has none.
        const std::string & document = element.limitsOf.empty() ? m_Root : element.limitsOf;
        if (element.reads ? element.numbers != nullptr : IsNumeric(element.text)) {
            element.limit = DataLimits::Find(document, element.name);
        }
        for (XmlSchemaAttribute & attribute : element.attributes) {
            if (IsNumeric(attribute.value)) {
                attribute.limit = DataLimits::Find(document, attribute.name);
            }
        }
        // emplace keeps the first index when two descriptions share a name.
        m_Named.emplace(m_Elements[index].name, index);
        if (IsPattern(m_Elements[index].name)) {
            // Patterns are kept in the order given, and Find takes the first that matches.
            m_Patterns.push_back(index);
        }
    }
}

// A pattern's own text, such as "Level*", is also in m_Named, so an entry's key may name a pattern
// description exactly.
const XmlSchemaElement * XmlSchema::Find(const std::string & name) const
{
    // A name of its own comes before a pattern that also matches it: "LevelName", "Level*".
    const auto named = m_Named.find(name);
    if (named != m_Named.end()) {
        return &m_Elements[named->second];
    }
    for (const std::size_t index : m_Patterns) {
        if (Matches(m_Elements[index].name, name)) {
            return &m_Elements[index];
        }
    }
    return nullptr;
}

// What one check of a document gathers: its mistakes, the names that it defines and the
// references that wait for all of them.
struct XmlSchema::Walk {
    // A name that must be one of its kind: an element's text (or one name of its list), or a
    // child's name; said is how the mistake begins ("Box holds 'x'").
    struct Reference {
        // Kept so that a mistake found at resolving can still cite the element's line.
        const TiXmlElement * node;
        std::string kind;
        std::string name;
        std::string said;
    };

    const std::string & document;
    // Starts as a copy of the names given to Check, and the texts of defining elements are
    // appended to it.
    XmlSchemaNames names;
    std::vector<Reference> references;
    // Children whose names are references, told of after the texts.
    std::vector<Reference> namedChildren;
    std::vector<std::string> out;

    void Resolve()
    {
        Resolve(references);
        Resolve(namedChildren);
    }

    void Resolve(const std::vector<Reference> & waiting)
    {
        for (const Reference & reference : waiting) {
            const auto kind = names.find(reference.kind);
            if (kind == names.end()) {
                // A kind that is neither given nor defined anywhere is not checked at all.
                continue;
            }
            const std::vector<std::string> & known = kind->second;
            if (std::find(known.begin(), known.end(), reference.name) != known.end()) {
                continue;
            }
            const std::string nearest = Nearest(reference.name, known);
            out.push_back(At(document, *reference.node) + reference.said + " names no " + reference.kind +
                          (nearest.empty() ? std::string(".") : "; did you mean " + nearest + "?"));
        }
    }
};

std::vector<std::string> XmlSchema::Check(const TiXmlElement & root, const std::string & document,
                                          const XmlSchemaNames & given) const
{
    // names starts from given, so names known from other documents count alongside those this
    // document defines.
    Walk walk{document, given, {}, {}, {}};
    // m_Root may be a pattern, but its description is looked up by that exact text.
    const XmlSchemaElement * element = Matches(m_Root, root.ValueStr()) ? Find(m_Root) : nullptr;
    if (!element) {
        walk.out.push_back(At(document, root) + Unknown("root element", root.ValueStr(), "the document", {m_Root}));
        return walk.out;
    }
    CheckElement(root, *element, walk);
    // Only after the whole tree is walked, so that a reference may name something defined further
    // down.
    walk.Resolve();
    return walk.out;
}

void XmlSchema::CheckAttributes(const TiXmlElement & node, const XmlSchemaElement & element, Walk & walk) const
{
    for (const TiXmlAttribute * attribute = node.FirstAttribute(); attribute; attribute = attribute->Next()) {
        const std::string name = attribute->Name();
        // The first described attribute whose name or pattern matches wins.
        const auto described = std::find_if(element.attributes.begin(), element.attributes.end(),
                                             [&name](const XmlSchemaAttribute & a) { return Matches(a.name, name); });
        if (described == element.attributes.end()) {
            walk.out.push_back(At(walk.document, node) +
                               Unknown("attribute", name, node.ValueStr(), AttributeNames(element.attributes)));
            continue;
        }
        // The limit is checked only when the value reads, as with element texts.
        ValueFault fault = FaultOf(described->value, attribute->ValueStr());
        if (fault.kind.empty()) {
            fault = LimitFault(described->limit, NumbersOf(described->value, attribute->ValueStr()));
        }
        if (!fault.kind.empty()) {
            walk.out.push_back(ValueMistake(Line(walk.document, node), "the attribute " + name + " of " + node.ValueStr(),
                                            attribute->ValueStr(), fault.kind, fault.outcome));
        }
    }
}

// The first entry that matches decides, and a key after the colon sends the lookup to that
// description instead of the child's own name, so "Item#:Entry" describes "Item3" by "Entry". Null
// when Find finds nothing.
const XmlSchemaElement * XmlSchema::Listed(const XmlSchemaElement & element, const std::string & child) const
{
    for (const std::string & entry : element.children) {
        const std::size_t colon = entry.find(':');
        if (Matches(entry.substr(0, colon), child)) {
            return Find(colon == std::string::npos ? child : entry.substr(colon + 1));
        }
    }
    return nullptr;
}

// Tried in order: the parent's entries, then any description for a child holding elements of a
// nesting parent, then names of the parent's leavesNamed kind. A kind with no names known at all
// accepts every name, and a nesting parent also accepts a child without text. Find may still
// return null.
const XmlSchemaElement * XmlSchema::Describe(const XmlSchemaElement & element, const TiXmlElement & child,
                                             const Walk & walk) const
{
    const std::string & name = child.ValueStr();
    if (const XmlSchemaElement * listed = Listed(element, name)) {
        return listed;
    }
    if (element.nests && child.FirstChildElement()) {
        return Find(name);
    }
    if (element.leavesNamed.empty()) {
        return nullptr;
    }
    const auto given = walk.names.find(element.leavesNamed);
    const bool holdsText = child.GetText() && *child.GetText();
    const bool named = given == walk.names.end() ||
                       std::find(given->second.begin(), given->second.end(), name) != given->second.end();
    return named || (element.nests && !holdsText) ? Find(name) : nullptr;
}

void XmlSchema::CheckElement(const TiXmlElement & node, const XmlSchemaElement & element, Walk & walk) const
{
    // Attributes are checked even for an open element.
    CheckAttributes(node, element, walk);
    if (element.open) {
        return;
    }
    const std::string & name = node.ValueStr();
    // Only a leaf's text is checked; an element holding other elements is checked through its
    // children.
    if (!node.FirstChildElement()) {
        // A missing text is checked as the empty one, so an empty numeric element faults.
        const std::string text = node.GetText() ? node.GetText() : "";
        const ValueFault fault = ElementFault(element, text);
        if (!fault.kind.empty()) {
            walk.out.push_back(ValueMistake(Line(walk.document, node), name, text, fault.kind, fault.outcome));
        }
        if (!element.defines.empty()) {
            // The text is recorded even when empty or faulty.
            walk.names[element.defines].push_back(text);
        }
        if (!element.refersTo.empty()) {
            for (const std::string & referred :
                 element.refersToEach ? ListedNames(text) : std::vector<std::string>{text}) {
                if (!referred.empty()) {
                    walk.references.push_back(
                        {&node, element.refersTo, referred, name + " holds '" + referred + "', which"});
                }
            }
        }
    }
    std::vector<std::string> known;
    // The names suggested for an unknown child: the entries as written, plus the names of the
    // leavesNamed kind known so far.
    std::transform(element.children.begin(), element.children.end(), std::back_inserter(known), Shown);
    const auto leaves = walk.names.find(element.leavesNamed);
    if (leaves != walk.names.end()) {
        known.insert(known.end(), leaves->second.begin(), leaves->second.end());
    }
    std::map<std::string, int> keys;
    for (const TiXmlElement * child = node.FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Keeps the row of the first child of each name, which a repeat's message cites.
        const auto key = keys.emplace(child->ValueStr(), child->Row());
        if (element.unique && !key.second) {
            const std::pair<const char *, bool> read = RepeatRead(element, *child);
            walk.out.push_back(At(walk.document, *child) + child->ValueStr() + " of " + name +
                               " is given already (line " + std::to_string(key.first->second) + "); " + read.first);
            if (!read.second) {
                continue;
            }
        }
        const XmlSchemaElement * description = Describe(element, *child, walk);
        if (!description) {
            walk.out.push_back(At(walk.document, *child) + Unknown("element", child->ValueStr(), name, known));
            continue;
        }
        // A child not named exactly by an entry has its name checked later as a name of the
        // childrenNamed kind.
        if (!element.childrenNamed.empty() && !NamesExactly(element, child->ValueStr())) {
            walk.namedChildren.push_back(
                {child, element.childrenNamed, child->ValueStr(), "the element " + child->ValueStr() + " of " + name});
        }
        CheckElement(*child, *description, walk);
    }
}

const XmlSchemaElement * XmlSchema::DescribeAt(const TiXmlElement & element) const
{
    std::vector<const TiXmlElement *> path{&element};
    // Stops at the first parent that is not an element, so the path ends at the topmost element,
    // and it is walked from there down.
    for (const TiXmlNode * parent = element.Parent(); parent && parent->ToElement(); parent = parent->Parent()) {
        path.push_back(parent->ToElement());
    }
    const TiXmlElement & root = *path.back();
    const XmlSchemaElement * description = Matches(m_Root, root.ValueStr()) ? Find(m_Root) : nullptr;
    // A lookup knows no names from elsewhere: a child that may be named by one is taken as named.
    const std::string document;
    const Walk walk{document, {}, {}, {}, {}};
    for (auto step = std::next(path.rbegin()); description && step != path.rend(); ++step) {
        description = Describe(*description, **step, walk);
    }
    return description;
}

std::pair<std::string, std::string> XmlSchema::UnknownStep(const XmlSchemaElement & from, const std::string & name,
                                                           const std::string & path) const
{
    // Returns the parent name and the first step of the path it cannot describe, or an empty pair
    // when every step is known. The pair is also empty when an open element is reached or a
    // nesting parent has no description for a step.
    const XmlSchemaElement * parent = &from;
    std::string parentName = name;
    std::size_t start = 0;
    while (parent && !parent->open && start < path.size()) {
        // A path with no more separators ends its last step at the end of the text, and "a//b"
        // gives an empty step.
        const std::size_t end = std::min(path.find('/', start), path.size());
        std::string child = path.substr(start, end - start);
        const XmlSchemaElement * listed = Listed(*parent, child);
        // A nesting parent accepts any step and takes its description by the step's own name.
        if (!listed && !parent->nests) {
            return {parentName, child};
        }
        parent = listed ? listed : Find(child);
        parentName = std::move(child);
        start = end + 1;
    }
    return {};
}

std::string XmlSchema::Nearest(const std::string & name, const std::vector<std::string> & known)
{
    // A match that differs only in case is taken first, whatever its distance.
    for (const std::string & candidate : known) {
        if (Lower(candidate) == Lower(name)) {
            return candidate;
        }
    }
    std::string best;
    // The distance must be below 2 plus one for each 5 characters, so a 5-letter name accepts at
    // most 2 edits; among equal distances the earlier candidate stays. The result is empty when no
    // name is that close.
    std::size_t bestDistance = 2 + name.size() / 5;
    for (const std::string & candidate : known) {
        const std::size_t distance = EditDistance(Lower(name), Lower(candidate));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace zyn
