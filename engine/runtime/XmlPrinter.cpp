#include "engine/runtime/XmlPrinter.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace zyn::impl {
namespace {

bool HoldsOnlyText(const TiXmlElement & element)
{
    for (const TiXmlNode * child = element.FirstChild(); child; child = child->NextSibling()) {
        if (!child->ToText()) {
            return false;
        }
    }
    return true;
}

void AppendReference(unsigned value, std::string & out)
{
    char reference[16];
    std::snprintf(reference, sizeof(reference), "&#x%02X;", value);
    out += reference;
}

// The parser condenses the blanks of a text: it drops those at either end and all but one of
// a row, and takes a byte order mark (or U+FFFE, U+FFFF) at the start for one. A character
// reference is read as the character it stands for, so such characters are written as one.
bool IsDroppedOnReading(const std::string & text, std::size_t position)
{
    if (text[position] == ' ') {
        return position == 0 || position + 1 == text.size() || text[position - 1] == ' ';
    }
    static const char * const c_Marks[] = {"\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xEF\xBF\xBF"};
    return position == 0 && std::any_of(std::begin(c_Marks), std::end(c_Marks),
                                         [&text](const char * mark) { return text.compare(0, 3, mark) == 0; });
}

// The code of the well-formed UTF-8 character of that length at position.
unsigned CodeOf(const std::string & text, std::size_t position, std::size_t length)
{
    static const unsigned c_LeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned code = static_cast<unsigned char>(text[position]) & c_LeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3F);
    }
    return code;
}

// Whether the parser drops a text node of this text whole: it holds only blanks.
bool HoldsBlanksAlone(const std::string & text)
{
    return !text.empty() && text.find_first_not_of(" \t\n\r\v\f") == std::string::npos;
}

// Bytes that cannot stand for themselves in the file: controls, and bytes outside
// well-formed UTF-8, which the parser would read together with the characters after them.
// They are written as character references (a stray byte as the Latin-1 character of its
// value), so that the file always loads again.
std::size_t PlainLength(const std::string & text, std::size_t position)
{
    return static_cast<unsigned char>(text[position]) < 32 ? 0 : Utf8Length(text, position);
}

// keepBlanks is for the text of an element, whose blanks the parser condenses.
void AppendEscaped(const std::string & text, std::string & out, bool keepBlanks)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = PlainLength(text, i);
        if (length == 0) {
            AppendReference(static_cast<unsigned char>(text[i]), out);
            ++i;
            continue;
        }
        if (keepBlanks && IsDroppedOnReading(text, i)) {
            AppendReference(CodeOf(text, i, length), out);
            i += length;
            continue;
        }
        switch (text[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out.append(text, i, length);
        }
        i += length;
    }
}

// A CDATA section keeps blanks as they are (a reference between sections that stands for a
// blank alone would be dropped as blank text on loading); other bytes that need a reference
// are written between sections.
void AppendCData(const std::string & text, std::string & out)
{
    out += "<![CDATA[";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t length = c == '\n' || c == '\t' || c == '\r' ? 1 : PlainLength(text, i);
        if (length == 0) {
            out += "]]>";
            AppendReference(static_cast<unsigned char>(c), out);
            out += "<![CDATA[";
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    out += "]]>";
}

} // namespace

std::size_t Utf8Length(const std::string & text, std::size_t position)
{
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(position);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(position + 1) < low || byte(position + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(position + i) < 0x80 || byte(position + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void XmlPrinter::Indent()
{
    for (int i = 0; i < m_Depth; ++i) {
        m_Text += "    ";
    }
}

void XmlPrinter::LineBreak()
{
    m_Text += "\n";
}

bool XmlPrinter::VisitEnter(const TiXmlElement & element, const TiXmlAttribute * firstAttribute)
{
    Indent();
    m_Text += "<" + element.ValueStr();
    for (const TiXmlAttribute * attribute = firstAttribute; attribute; attribute = attribute->Next()) {
        m_Text += " " + attribute->NameTStr() + "=\"";
        AppendEscaped(attribute->ValueStr(), m_Text, false);
        m_Text += "\"";
    }
    if (!element.FirstChild()) {
        m_Text += " />";
        LineBreak();
    } else {
        m_Text += ">";
        m_Inline = HoldsOnlyText(element);
        if (!m_Inline) {
            LineBreak();
        }
    }
    ++m_Depth;
    return true;
}

bool XmlPrinter::VisitExit(const TiXmlElement & element)
{
    --m_Depth;
    if (!element.FirstChild()) {
        return true;
    }
    if (m_Inline) {
        m_Inline = false;
    } else {
        Indent();
    }
    m_Text += "</" + element.ValueStr() + ">";
    LineBreak();
    return true;
}

bool XmlPrinter::Visit(const TiXmlDeclaration & declaration)
{
    Indent();
    m_Text += "<?xml ";
    const std::pair<const char *, const char *> fields[] = {
        {"version", declaration.Version()},
        {"encoding", declaration.Encoding()},
        {"standalone", declaration.Standalone()},
    };
    for (const auto & [name, value] : fields) {
        if (*value) {
            m_Text += std::string(name) + "=\"";
            AppendEscaped(value, m_Text, false);
            m_Text += "\" ";
        }
    }
    m_Text += "?>";
    LineBreak();
    return true;
}

bool XmlPrinter::Visit(const TiXmlText & text)
{
    if (!m_Inline) {
        Indent();
    }
    // A text of blanks alone would be dropped whole on reading, references and all; a CDATA
    // section keeps it.
    if (text.CDATA() || HoldsBlanksAlone(text.ValueStr())) {
        AppendCData(text.ValueStr(), m_Text);
    } else {
        AppendEscaped(text.ValueStr(), m_Text, true);
    }
    if (!m_Inline) {
        LineBreak();
    }
    return true;
}

bool XmlPrinter::Visit(const TiXmlComment & comment)
{
    Indent();
    m_Text += "<!--" + comment.ValueStr() + "-->";
    LineBreak();
    return true;
}

bool XmlPrinter::Visit(const TiXmlUnknown & unknown)
{
    Indent();
    m_Text += "<" + unknown.ValueStr() + ">";
    LineBreak();
    return true;
}

} // namespace zyn::impl
