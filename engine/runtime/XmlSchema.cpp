#include "engine/runtime/XmlSchema.h"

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

bool IsDigits(const std::string & text, std::size_t from)
{
    return from < text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool IsPattern(const std::string & name)
{
    return !name.empty() && (name.back() == '#' || name.back() == '*');
}

bool Matches(const std::string & pattern, const std::string & name)
{
    if (!IsPattern(pattern)) {
        return pattern == name;
    }
    const std::size_t stem = pattern.size() - 1;
    return name.compare(0, stem, pattern, 0, stem) == 0 && (pattern.back() == '*' || IsDigits(name, stem));
}

bool Lists(const std::vector<std::string> & patterns, const std::string & name)
{
    return std::any_of(patterns.begin(), patterns.end(), [&name](const std::string & p) { return Matches(p, name); });
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// Edits (insertion, deletion, change, swap of two neighbours) from one text to the other.
std::size_t EditDistance(const std::string & a, const std::string & b)
{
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

// A pattern as a game maker would write it: "Level#" and "Level*" as "Level1".
std::string Shown(const std::string & pattern)
{
    return IsPattern(pattern) ? pattern.substr(0, pattern.size() - 1) + "1" : pattern;
}

std::string Unknown(const char * kind, const std::string & name, const std::string & parent,
                    const std::vector<std::string> & known)
{
    const std::string text = std::string("the ") + kind + " " + name + " of " + parent + " is not known";
    const std::string nearest = XmlSchema::Nearest(name, known);
    return nearest.empty() ? text + "; it is not read." : text + "; did you mean " + nearest + "? It is not read.";
}

// What a number reader makes of the text: nothing, a number at its start, or the whole text.
enum class e_Read { Nothing, Start, Whole };

template <class T>
e_Read ReadAs(const std::string & text)
{
    T value{};
    if (!FromXml(text, value)) {
        return e_Read::Nothing;
    }
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> value >> std::ws;
    return stream.eof() ? e_Read::Whole : e_Read::Start;
}

std::string NumberFault(e_Read read, const char * kind)
{
    switch (read) {
    case e_Read::Nothing:
        return std::string("is not ") + kind + "; it is not read";
    case e_Read::Start:
        return std::string("is not ") + kind + " alone; only the number it begins with is read";
    case e_Read::Whole:
        break;
    }
    return std::string();
}

// Empty when the text reads as the element holds.
std::string ValueFault(e_XmlText kind, const std::string & text)
{
    switch (kind) {
    case e_XmlText::Whole:
        return NumberFault(ReadAs<int>(text), "a whole number");
    case e_XmlText::Number:
        return NumberFault(ReadAs<float>(text), "a number");
    case e_XmlText::Flag:
        return text == "true" || text == "false" || text == "True" || text == "False" || text == "1" || text == "0"
                   ? std::string()
                   : "is not a flag; it reads as false. A flag is written true or false";
    case e_XmlText::Any:
        break;
    }
    return std::string();
}

std::string At(const std::string & document, const TiXmlElement & node)
{
    return document + ", line " + std::to_string(std::max(0, node.Row())) + ": ";
}

} // namespace

XmlSchema::XmlSchema(std::string root, std::vector<XmlSchemaElement> elements)
    : m_Root(std::move(root)), m_Elements(std::move(elements))
{
}

const XmlSchemaElement * XmlSchema::Find(const std::string & name) const
{
    // A name of its own comes before a pattern that also matches it: "LevelName", "Level*".
    for (const XmlSchemaElement & element : m_Elements) {
        if (element.name == name) {
            return &element;
        }
    }
    for (const XmlSchemaElement & element : m_Elements) {
        if (Matches(element.name, name)) {
            return &element;
        }
    }
    return nullptr;
}

bool XmlSchema::Allows(const std::string & parent, const std::string & child) const
{
    const XmlSchemaElement * element = Find(parent);
    return !element || element->open || Lists(element->children, child);
}

std::vector<std::string> XmlSchema::Check(const TiXmlElement & root, const std::string & document) const
{
    std::vector<std::string> out;
    const XmlSchemaElement * element = root.ValueStr() == m_Root ? Find(m_Root) : nullptr;
    if (!element) {
        out.push_back(At(document, root) + Unknown("root element", root.ValueStr(), "the document", {m_Root}));
        return out;
    }
    CheckElement(root, *element, document, out);
    return out;
}

void XmlSchema::CheckElement(const TiXmlElement & node, const XmlSchemaElement & element, const std::string & document,
                             std::vector<std::string> & out) const
{
    const std::string & name = node.ValueStr();
    for (const TiXmlAttribute * attribute = node.FirstAttribute(); attribute; attribute = attribute->Next()) {
        if (!Lists(element.attributes, attribute->Name())) {
            out.push_back(At(document, node) + Unknown("attribute", attribute->Name(), name, element.attributes));
        }
    }
    if (element.open) {
        return;
    }
    if (!node.FirstChildElement()) {
        const std::string text = node.GetText() ? node.GetText() : "";
        const std::string fault = ValueFault(element.text, text);
        if (!fault.empty()) {
            out.push_back(At(document, node) + name + " holds '" + text + "', which " + fault + ".");
        }
    }
    std::vector<std::string> known;
    std::transform(element.children.begin(), element.children.end(), std::back_inserter(known), Shown);
    for (const TiXmlElement * child = node.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string & childName = child->ValueStr();
        const XmlSchemaElement * description = Lists(element.children, childName) ? Find(childName) : nullptr;
        if (!description) {
            out.push_back(At(document, *child) + Unknown("element", childName, name, known));
            continue;
        }
        CheckElement(*child, *description, document, out);
    }
}

std::string XmlSchema::Nearest(const std::string & name, const std::vector<std::string> & known)
{
    for (const std::string & candidate : known) {
        if (Lower(candidate) == Lower(name)) {
            return candidate;
        }
    }
    std::string best;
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
