#include "engine/runtime/XmlPrinter.h"

#include <cstdio>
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

void AppendReference(unsigned char value, std::string & out)
{
    char reference[8];
    std::snprintf(reference, sizeof(reference), "&#x%02X;", static_cast<unsigned>(value));
    out += reference;
}

// Bytes that cannot stand for themselves in the file: controls, and bytes outside
// well-formed UTF-8, which the parser would read together with the characters after them.
// They are written as character references (a stray byte as the Latin-1 character of its
// value), so that the file always loads again.
std::size_t PlainLength(const std::string & text, std::size_t position)
{
    return static_cast<unsigned char>(text[position]) < 32 ? 0 : Utf8Length(text, position);
}

void AppendEscaped(const std::string & text, std::string & out)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = PlainLength(text, i);
        if (length == 0) {
            AppendReference(static_cast<unsigned char>(text[i]), out);
            ++i;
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
        AppendEscaped(attribute->ValueStr(), m_Text);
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
            AppendEscaped(value, m_Text);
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
    if (text.CDATA()) {
        AppendCData(text.ValueStr(), m_Text);
    } else {
        AppendEscaped(text.ValueStr(), m_Text);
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
