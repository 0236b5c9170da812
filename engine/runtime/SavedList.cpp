/*
 * Writes a list of texts into an XML element and reads it back. Write tries the comma-joined plain
 * text and switches to WriteEscaped at the first item IsPlain rejects. Read chooses the form by
 * whether the Escaped child exists and refuses texts over the limit. It splits the plain form with
 * the trimming SplitString, and the escaped form with Split followed by Unescape.
 */
#include "engine/runtime/SavedList.h"

#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlPrinter.h"

#include <algorithm>

namespace zyn {
namespace {

const char c_Escaped[] = "Escaped";

bool NeedsEscape(unsigned char byte)
{
    return byte <= ' ' || byte >= 0x7F || byte == '%' || byte == ',';
}

int HexValue(char digit)
{
    // Only upper-case digits are read, as Escape writes them; a lower-case digit gives -1, so
    // "%e9" stays as its three bytes.
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

std::string Escape(const std::string & item)
{
    static const char c_Digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : item) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            out += '%';
            // The high half of the byte is written first: 0xE9 becomes "%E9" and a "," (0x2C)
            // becomes "%2C".
            out += c_Digits[byte >> 4];
            out += c_Digits[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// A "%" without two hexadecimal digits after it (a damaged file) stands for itself.
std::string Unescape(const std::string & text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two bytes must follow the "%". For "%4" at the end of the text, i + 2 equals the size,
        // so the "%" is copied as it is.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            out += text[i];
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        // Together with the loop's own step, this moves past all three bytes of the escape.
        i += 2;
    }
    return out;
}

} // namespace

void SavedList::Split(const std::string & text, std::vector<std::string> & items, char separator)
{
    // The empty test gives no items for an empty text. Otherwise start <= size lets a trailing
    // separator add a last empty piece: "a," gives "a" and "".
    for (std::size_t start = 0; start <= text.size() && !text.empty();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool SavedList::IsPlain(const std::string & item)
{
    // An empty item, or one holding a ",", could not be told apart from its neighbours after
    // splitting at ",".
    if (item.empty() || item.front() == ' ' || item.back() == ' ' || item.find("  ") != std::string::npos ||
        item.find(',') != std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < item.size();) {
        const auto byte = static_cast<unsigned char>(item[i]);
        const std::size_t length = impl::Utf8Length(item, i);
        // A length of 0 from Utf8Length counts as not plain; otherwise the walk moves one whole
        // character at a time.
        if (byte == 0x7F || byte < ' ' || length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

void SavedList::Write(XmlNode & element, const std::vector<std::string> & items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!IsPlain(items[i])) {
            WriteEscaped(element, items);
            return;
        }
        text += (i == 0 ? "" : ",") + items[i];
    }
    element.SetTiText(text);
}

void SavedList::WriteEscaped(XmlNode & element, const std::vector<std::string> & items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : ",") + Escape(items[i]);
    }
    element.SetTiText(std::string());
    element.CreateTiChildNode(c_Escaped)->SetTiText(text);
}

bool SavedList::IsEscaped(const XmlNode & element)
{
    return element.GetTiChildNode(c_Escaped).Get() != nullptr;
}

bool SavedList::Read(const XmlNode & element, std::vector<std::string> & items, std::size_t limit)
{
    const RefCounterPtr<XmlNode> escaped = element.GetTiChildNode(c_Escaped);
    const std::string text = escaped ? escaped->GetString() : element.GetString();
    if (text.size() > limit) {
        return false;
    }
    if (!escaped) {
        // The plain form never holds an item with blanks at an end: those of old saves were
        // always read trimmed.
        SplitString(text, items, ',');
        return true;
    }
    std::vector<std::string> pieces;
    Split(text, pieces, ',');
    // An empty list is written plain, so an empty escaped text can only come from the list of one
    // empty item; it is read back as that item.
    if (pieces.empty()) {
        pieces.emplace_back();
    }
    for (const std::string & piece : pieces) {
        items.push_back(Unescape(piece));
    }
    return true;
}

} // namespace zyn
