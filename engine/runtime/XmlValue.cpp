/*
 * Turns values into the text kept in XML elements and back, and words the log's mistakes about
 * such text. Numbers go through string streams fixed to the classic locale, except doubles and
 * bounds, which use to_chars. ReadNumber demands that the whole text be the number, and ReadList
 * splits on commas and reads each piece with it for the point and list overloads. Both store
 * nothing until everything has read. ValueKind, NumberWithinKind and ValueMistake build the
 * phrases that get logged.
 */
#include "engine/runtime/XmlValue.h"

#include "engine/runtime/GuidFactory.h"
#include "engine/runtime/StringUtils.h"

#include <charconv>
#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

namespace zyn {
namespace {

template <class T>
std::string WriteNumber(T value)
{
    std::ostringstream stream;
    // The classic locale keeps '.' as the decimal point with no thousands grouping, whatever
    // locale the process has set.
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

// The whole text, blanks around it aside, must be the number: "3e2" is no whole number,
// "12px" and "500 lots" no number at all.
template <class T>
bool ReadNumber(const std::string & text, T & value)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T read{};
    // Extraction skips leading blanks and stops at the first character that cannot continue the
    // number: for an int, '3.9' stops at '.' and '3e2' at 'e'. A missing or out-of-range number
    // sets failbit.
    stream >> read;
    if (stream.fail() || stream.bad()) {
        return false;
    }
    // Trailing blanks are skipped. Anything else left over, such as 'px' in '12px', keeps eof
    // unset and rejects the text even though a number was read.
    stream >> std::ws;
    if (!stream.eof()) {
        return false;
    }
    value = read;
    return true;
}

template <class T>
bool ReadList(const std::string & text, std::vector<T> & value)
{
    std::vector<std::string> pieces;
    SplitString(text, pieces, ',');
    // Read into a separate vector, so a bad piece, as in '1, x, 3', leaves value unchanged.
    // ReadNumber skips the blanks around each piece.
    std::vector<T> read(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!ReadNumber(pieces[i], read[i])) {
            return false;
        }
    }
    // With no pieces the loop passes, but a list needs at least one number.
    if (read.empty()) {
        return false;
    }
    value = read;
    return true;
}

template <class T>
std::string WriteList(const std::vector<T> & value)
{
    std::string text;
    for (const T & item : value) {
        // A separator goes before every item but the first: {1, 2, 3} gives '1, 2, 3', and an
        // empty vector gives ''.
        text += (text.empty() ? "" : ", ") + ToXml(item);
    }
    return text;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A bound as a game maker writes it: 100000, not 1e+05.
std::string BoundText(double bound)
{
    // Fixed notation writes every integer digit, and a double near its maximum has over 300 of
    // them. 1e5 becomes '100000', while 0.5 stays '0.5'.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), bound, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string ToXml(const std::string & value)
{
    return value;
}

std::string ToXml(const char * value)
{
    return value ? std::string(value) : std::string();
}

std::string ToXml(int value)
{
    return WriteNumber(value);
}

std::string ToXml(long long value)
{
    return WriteNumber(value);
}

std::string ToXml(float value)
{
    return WriteNumber(value);
}

std::string ToXml(double value)
{
    // With no format given, to_chars writes the shortest text that reads back exactly, fixed or
    // scientific as is shorter, so 0.1 gives '0.1'.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string ToXml(bool value)
{
    return value ? "true" : "false";
}

std::string ToXml(const Color & value)
{
    // Red goes highest: r 255, g 0, b 128, a 255 packs to 0xff0080ff. The zero-padded width of 8
    // keeps a zero red as a leading '00'.
    const std::uint32_t packed = static_cast<std::uint32_t>(value.r) << 24 | static_cast<std::uint32_t>(value.g) << 16 |
                                 static_cast<std::uint32_t>(value.b) << 8 | value.a;
    std::ostringstream stream;
    stream << std::hex << std::setw(8) << std::setfill('0') << packed;
    return stream.str();
}

std::string ToXml(const Guid & value)
{
    return GuidFactory::Instance().GuidToString(value);
}

std::string ToXml(const PointT<float> & value)
{
    return ToXml(value.x) + ", " + ToXml(value.y);
}

std::string ToXml(const std::vector<int> & value)
{
    return WriteList(value);
}

std::string ToXml(const std::vector<float> & value)
{
    return WriteList(value);
}

bool FromXml(const std::string & text, std::string & value)
{
    value = text;
    return true;
}

bool FromXml(const std::string & text, int & value)
{
    return ReadNumber(text, value);
}

bool FromXml(const std::string & text, long long & value)
{
    return ReadNumber(text, value);
}

bool FromXml(const std::string & text, float & value)
{
    return ReadNumber(text, value);
}

bool FromXml(const std::string & text, double & value)
{
    return ReadNumber(text, value);
}

bool FromXml(const std::string & text, bool & value)
{
    // Any text not listed, 'yes' or '' among them, reads as false, and the call still succeeds.
    value = text == "true" || text == "True" || text == "1";
    return true;
}

bool FromXml(const std::string & text, Color & value)
{
    // Length and digits are checked first, so from_chars consumes the whole text and eight digits
    // fit in 32 bits.
    if (text.size() != 6 && text.size() != 8) {
        return false;
    }
    for (char c : text) {
        if (!IsHexDigit(c)) {
            return false;
        }
    }
    std::uint32_t packed = 0;
    std::from_chars(text.data(), text.data() + text.size(), packed, 16);
    // Six digits take an opaque alpha: 'ff8000' gives red 255, green 128, blue 0, alpha 255.
    // 'ff800080' gives the same colour at alpha 128.
    if (text.size() == 6) {
        value = Color(packed >> 16 & 0xFF, packed >> 8 & 0xFF, packed & 0xFF, 255);
    } else {
        value = Color(packed >> 24 & 0xFF, packed >> 16 & 0xFF, packed >> 8 & 0xFF, packed & 0xFF);
    }
    return true;
}

bool FromXml(const std::string & text, Guid & value)
{
    return GuidFactory::Instance().StringToGuid(text, value);
}

bool FromXml(const std::string & text, PointT<float> & value)
{
    std::vector<float> pieces;
    // Any count but two fails, so '1, 2, 3' and '5' leave the point as it was.
    if (!ReadList(text, pieces) || pieces.size() != 2) {
        return false;
    }
    value = PointT<float>(pieces[0], pieces[1]);
    return true;
}

bool FromXml(const std::string & text, std::vector<int> & value)
{
    return ReadList(text, value);
}

bool FromXml(const std::string & text, std::vector<float> & value)
{
    return ReadList(text, value);
}

// The unnamed parameter only picks the overload by type, so ReadValue can pass in the very value
// it failed to fill.
const char * ValueKind(const std::string &)
{
    return "a text";
}

const char * ValueKind(int)
{
    return "a whole number";
}

const char * ValueKind(long long)
{
    return "a whole number";
}

const char * ValueKind(float)
{
    return "a number";
}

const char * ValueKind(double)
{
    return "a number";
}

const char * ValueKind(bool)
{
    return "a flag (true or false)";
}

const char * ValueKind(const Color &)
{
    return "a colour (RRGGBB or RRGGBBAA)";
}

const char * ValueKind(const Guid &)
{
    return "an identifier";
}

const char * ValueKind(const PointT<float> &)
{
    return "a point (x, y)";
}

const char * ValueKind(const std::vector<int> &)
{
    return "a list of whole numbers separated by \",\"";
}

const char * ValueKind(const std::vector<float> &)
{
    return "a list of numbers separated by \",\"";
}

std::string NumberWithinKind(double low, double high, bool whole, bool aboveLow)
{
    const std::string kind = whole ? "a whole number" : "a number";
    // aboveLow changes only the wording: (0, 60) gives 'a number from 0 to 60', and with aboveLow
    // it gives 'a number above 0, at most 60'.
    if (aboveLow) {
        return kind + " above " + BoundText(low) + ", at most " + BoundText(high);
    }
    return kind + " from " + BoundText(low) + " to " + BoundText(high);
}

bool ReadsNumberWithin(const std::string & text, double low, double high)
{
    double value = 0.0;
    // Both bounds are inclusive: with 0 and 60, '60' passes and '60.5' fails. Text that is no
    // number fails before any bound is tested.
    return FromXml(text, value) && value >= low && value <= high;
}

const char * const c_ValueNotRead = "it is not read";

std::string ValueMistake(const XmlNode & element, const std::string & text, const std::string & kind,
                         const std::string & outcome)
{
    return ValueMistake(element.Where(), element.GetName(), text, kind, outcome);
}

std::string ValueMistake(const std::string & where, const std::string & name, const std::string & text,
                         const std::string & kind, const std::string & outcome)
{
    return where + ": " + name + " holds '" + text + "', which is not " + kind + "; " + outcome + ".";
}

bool IsFlagWord(const std::string & text)
{
    return text == "true" || text == "false" || text == "True" || text == "False" || text == "1" || text == "0";
}

} // namespace zyn
