#include "engine/runtime/XmlFactory.h"

#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/InputStream.h"
#include "engine/runtime/OutputStream.h"
#include "engine/runtime/SafeFileSaver.h"
#include "engine/runtime/XmlDocument.h"
#include "engine/runtime/XmlNestingCheck.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlPrinter.h"
#include "engine/runtime/XmlSchema.h"

#include <string>
#include <utility>

namespace zyn {
namespace {

struct TextPosition {
    int line = 1;
    int column = 1;
};

// Line and column (from 1) of a byte offset; a UTF-8 character counts as one column.
TextPosition PositionOf(const std::string & text, std::size_t offset)
{
    TextPosition position;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const char c = text[i];
        const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (c == '\n' || (c == '\r' && !crlf)) {
            ++position.line;
            position.column = 1;
        } else if (!crlf && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++position.column;
        }
    }
    return position;
}

[[noreturn]] void ThrowParseError(const std::string & name, TextPosition position, const std::string & description)
{
    ExceptionStream() << "Error parsing XML." << " Stream \"" << name << "\" at Line " << position.line
                      << ", Column " << position.column << ". " << description << ExceptionStreamEnd;
}

bool IsBlank(const std::string & text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The offset of the first byte that does not begin a whole UTF-8 character; npos when
// there is none.
std::size_t FindNonUtf8(const std::string & text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = impl::Utf8Length(text, i);
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::string::npos;
}

bool IsUtf8(const std::string & text)
{
    return FindNonUtf8(text) == std::string::npos;
}

// Every document is read as UTF-8: a file saved in another encoding (Latin-1 most often)
// loads, but shows other characters than its maker wrote.
void WarnOfNonUtf8(const std::string & name, const std::string & text)
{
    const std::size_t at = FindNonUtf8(text);
    if (at == std::string::npos) {
        return;
    }
    WriteFrameworkRecord(e_LogRecord::Warning, name + ", line " + std::to_string(PositionOf(text, at).line) +
                                                   ": a byte that is not UTF-8; the document is read as UTF-8, so "
                                                   "its characters show wrong. Save it in UTF-8.");
}

// The entities that XML itself defines, after "&" and before ";"; "#" begins a character's
// number.
bool IsXmlEntity(const std::string & name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos" ||
           (name.size() > 1 && name[0] == '#');
}

// Where a part that entities do not reach (a comment, a CDATA section) begins, with its end;
// npos when none begins at the offset.
std::size_t EndOfUnparsedPart(const std::string & text, std::size_t at)
{
    static const std::pair<std::string, std::string> c_Parts[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}};
    for (const auto & [open, close] : c_Parts) {
        if (text.compare(at, open.size(), open) == 0) {
            return text.find(close, at);
        }
    }
    return std::string::npos;
}

// A document has no DTD of its own, so an entity such as "&nbsp;" stands for nothing: its
// text does not show what its maker meant.
void WarnOfUndefinedEntities(const std::string & name, const std::string & text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '<') {
            const std::size_t end = EndOfUnparsedPart(text, at);
            at = end == std::string::npos ? at : end;
            continue;
        }
        const std::size_t semicolon = text[at] == '&' ? text.find_first_of(";<& \t\r\n", at + 1) : std::string::npos;
        if (semicolon == std::string::npos || text[semicolon] != ';') {
            continue;
        }
        const std::string entity = text.substr(at + 1, semicolon - at - 1);
        if (!IsXmlEntity(entity)) {
            WriteFrameworkRecord(e_LogRecord::Warning,
                                 name + ", line " + std::to_string(PositionOf(text, at).line) + ": the entity &" +
                                     entity + "; is not defined (XML knows &amp; &lt; &gt; &quot; &apos; and "
                                              "numbers such as &#160;); the text does not show it. Write the "
                                              "character itself.");
        }
    }
}

// Finds content that would not load back as itself once saved: text beside the root
// element (TinyXML keeps a CDATA section there, and a saved document with text outside the
// root no longer loads), and CDATA sections that are not UTF-8 (TinyXML copies their bytes
// without the grouping into characters that plain text gets; saved, a stray byte would come
// back as another character).
class ContentCheck : public TiXmlVisitor {
public:
    bool Visit(const TiXmlText & text) override
    {
        const bool outsideRoot = text.Parent() && text.Parent()->ToDocument();
        if (outsideRoot && !IsBlank(text.ValueStr())) {
            Fail(text, "Text outside the root element.");
        } else if (text.CDATA() && !IsUtf8(text.ValueStr())) {
            Fail(text, "CDATA section that is not UTF-8.");
        }
        return m_Fault.empty();
    }

    const std::string & Fault() const { return m_Fault; }
    TextPosition Position() const { return m_Position; }

private:
    void Fail(const TiXmlNode & node, const char * fault)
    {
        m_Fault = fault;
        m_Position = TextPosition{node.Row(), node.Column()};
    }

    std::string m_Fault;
    TextPosition m_Position;
};

} // namespace

void XmlFactory::CreateNewRoot(const std::string & name, RefCounterPtr<XmlNode> & out)
{
    RefCounterPtr<impl::XmlDocument> document(new impl::XmlDocument(name));
    TiXmlDocument & tree = document->Tree();
    tree.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    auto * element = static_cast<TiXmlElement *>(tree.LinkEndChild(new TiXmlElement(name)));
    out = new XmlNode(*document, *element);
}

void XmlFactory::LoadFromFile(const std::string & path, RefCounterPtr<XmlNode> & out)
{
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenInputStream(path, stream);
    LoadFromStream(*stream, out);
}

void XmlFactory::LoadFromStream(InputStream & stream, RefCounterPtr<XmlNode> & out)
{
    const unsigned size = stream.GetSize();
    if (size > c_MaxBytes) {
        ExceptionStream() << "The document \"" << stream.GetName() << "\" is not read: it is " << size
                          << " bytes long, more than the " << c_MaxBytes << " bytes a document may hold."
                          << ExceptionStreamEnd;
    }
    std::string text;
    stream.ReadString(size, text);
    Parse(text, stream.GetName(), out);
}

void XmlFactory::SaveToFile(const std::string & path, const XmlNode & root)
{
    SafeFileSaver::Save(path, [&root](OutputRandomAccessStream & stream) { SaveToStream(stream, root); });
}

void XmlFactory::SaveToStream(OutputStream & stream, const XmlNode & root)
{
    if (!root.IsRoot()) {
        Exception::ThrowInvalidArgumentException("XmlFactory::SaveToStream(RootNode)");
    }
    const std::string text = Print(root);
    if (!text.empty()) {
        stream.Write(reinterpret_cast<const unsigned char *>(text.data()), static_cast<unsigned>(text.size()));
    }
}

void XmlFactory::Parse(const std::string & text, const std::string & name, RefCounterPtr<XmlNode> & out)
{
    // The document ends at the first zero byte. TinyXML steps over a whole UTF-8 sequence at a
    // time, also over the terminator after a cut-off one: zero bytes after the data keep it
    // inside the buffer.
    const std::string xml = text.substr(0, text.find('\0'));
    WarnOfNonUtf8(name, xml);
    WarnOfUndefinedEntities(name, xml);
    const std::string buffer = xml + std::string(4, '\0');
    const std::ptrdiff_t tooDeep = impl::FindTooDeepElement(buffer.c_str(), c_MaxDepth);
    if (tooDeep >= 0) {
        ThrowParseError(name, PositionOf(xml, static_cast<std::size_t>(tooDeep)),
                        "Elements nested deeper than " + std::to_string(c_MaxDepth) + " levels.");
    }
    RefCounterPtr<impl::XmlDocument> document(new impl::XmlDocument(name));
    TiXmlDocument & tree = document->Tree();
    tree.Parse(buffer.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // TinyXML reports a document without content as an error of its own; it is a document
    // without a root like one holding only comments.
    if (tree.Error() && tree.ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) {
        // TinyXML has no position for errors found at the end of the data.
        const bool atEnd = tree.ErrorRow() < 1;
        ThrowParseError(name, atEnd ? PositionOf(xml, xml.size()) : TextPosition{tree.ErrorRow(), tree.ErrorCol()},
                        tree.ErrorDesc());
    }
    ContentCheck check;
    tree.Accept(&check);
    if (!check.Fault().empty()) {
        ThrowParseError(name, check.Position(), check.Fault());
    }
    TiXmlElement * root = tree.RootElement();
    if (!root) {
        ExceptionStream() << "No root in XML stream \"" << name << "\"." << ExceptionStreamEnd;
    }
    out = new XmlNode(*document, *root);
}

std::vector<std::string> XmlFactory::ApplySchema(XmlNode & root, const XmlSchema & schema, const std::string & name,
                                                 const XmlSchemaNames & given)
{
    if (root.m_Document->HasSchema()) {
        return {};
    }
    const TiXmlElement * top = root.m_Document->Tree().RootElement();
    std::vector<std::string> mistakes = top ? schema.Check(*top, name, given) : std::vector<std::string>();
    root.m_Document->SetSchema(schema, name);
    return mistakes;
}

std::vector<std::string> XmlFactory::CheckPart(const XmlNode & node, const XmlSchema & schema,
                                               const std::string & name, const XmlSchemaNames & given)
{
    return schema.Check(*node.m_pElement, name, given);
}

std::string XmlFactory::Print(const XmlNode & root)
{
    const TiXmlNode * top = root.m_pElement;
    while (top->Parent()) {
        top = top->Parent();
    }
    if (!top->ToDocument()) {
        top = root.m_pElement;
    }
    impl::XmlPrinter printer;
    top->Accept(&printer);
    return printer.Text();
}

} // namespace zyn
