#pragma once

#include "engine/runtime/Color.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Guid.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/XmlNode.h"

#include <string>
#include <vector>

namespace zyn {

// The text forms of the values kept in XML. Numbers are written and read in the classic
// "C" locale whatever the process locale is. FromXml returns false when the text holds no
// value of the type, leaving the value as it was.

std::string ToXml(const std::string & value);
// Keeps literals from converting to bool.
std::string ToXml(const char * value);
std::string ToXml(int value);
std::string ToXml(long long value);
// Six significant digits, as %g writes them.
std::string ToXml(float value);
// The shortest text that reads back as the same value.
std::string ToXml(double value);
std::string ToXml(bool value);
// Eight lower-case hexadecimal digits RRGGBBAA.
std::string ToXml(const Color & value);
// The identifier's text form of the GUID factory.
std::string ToXml(const Guid & value);
// "x, y", each as ToXml(float) writes it; FromXml reads it back.
std::string ToXml(const PointT<float> & value);
// "1, 2, 3".
std::string ToXml(const std::vector<int> & value);
std::string ToXml(const std::vector<float> & value);

bool FromXml(const std::string & text, std::string & value);
// Numbers are read whole: the text, blanks around it aside, must be the number ("12px",
// "500 lots" and, for a whole number, "3e2" and "3.9" do not read).
bool FromXml(const std::string & text, int & value);
bool FromXml(const std::string & text, long long & value);
bool FromXml(const std::string & text, float & value);
bool FromXml(const std::string & text, double & value);
// "true", "True" and "1" are true, every other text false; never fails.
bool FromXml(const std::string & text, bool & value);
// Exactly six (RRGGBB, opaque) or eight (RRGGBBAA) hexadecimal digits.
bool FromXml(const std::string & text, Color & value);
// What the GUID factory reads as an identifier.
bool FromXml(const std::string & text, Guid & value);
// "x, y", each number read whole; nothing is stored unless both read.
bool FromXml(const std::string & text, PointT<float> & value);
// Numbers separated by ",", each read whole, at least one; nothing is stored unless all read.
bool FromXml(const std::string & text, std::vector<int> & value);
bool FromXml(const std::string & text, std::vector<float> & value);

// What the log calls a value of the type: "a whole number", "a point (x, y)", ...
const char * ValueKind(const std::string &);
const char * ValueKind(int);
const char * ValueKind(long long);
const char * ValueKind(float);
const char * ValueKind(double);
const char * ValueKind(bool);
const char * ValueKind(const Color &);
const char * ValueKind(const Guid &);
const char * ValueKind(const PointT<float> &);
const char * ValueKind(const std::vector<int> &);
const char * ValueKind(const std::vector<float> &);

// What becomes of a value that does not read, unless its reader says otherwise.
extern const char * const c_ValueNotRead;

// The one wording of a value of a data document that does not read as what its reader reads
// (kind as ValueKind names it): "WHERE: NAME holds 'TEXT', which is not KIND; OUTCOME." where
// WHERE is "DOCUMENT, line N". The readers and the schema's check (XmlSchema) name every such
// mistake through it, so that one mistake met by both is logged once (DataMistakes).
std::string ValueMistake(const XmlNode & element, const std::string & text, const std::string & kind,
                         const std::string & outcome = c_ValueNotRead);
std::string ValueMistake(const std::string & where, const std::string & name, const std::string & text,
                         const std::string & kind, const std::string & outcome = c_ValueNotRead);

// The words that read as a flag: true, false, True, False, 1 and 0. FromXml reads any other
// text as false, which the log names.
bool IsFlagWord(const std::string & text);

// A number that a reader takes only within bounds (a penalty of seconds, a world's size):
// what the log calls such a number ("a number from 0 to 60"), and whether the text reads as
// one. The schema of its element describes it with the same bounds (XmlSchemaElement::Reading
// with ReadsNumberWithin<Low, High>), so that both name a mistake in the same words.
// A whole number's kind reads "a whole number from 1 to 1000"; one whose low bound is left out
// (a time that must pass) "a number above 0, at most 60".
std::string NumberWithinKind(double low, double high, bool whole = false, bool aboveLow = false);
bool ReadsNumberWithin(const std::string & text, double low, double high);
template <int Low, int High>
bool ReadsNumberWithin(const std::string & text)
{
    return ReadsNumberWithin(text, static_cast<double>(Low), static_cast<double>(High));
}

// The gate that every typed read of a data document passes: true when the whole text reads
// as the type; else the mistake is logged once (ValueMistake, DataMistakes) and the value
// stays as it was, so that the reader goes on with its default.
template <class T>
bool ReadValue(const XmlNode & element, const std::string & text, T & value)
{
    if (FromXml(text, value)) {
        return true;
    }
    DataMistakes::Report(ValueMistake(element, text, ValueKind(value)));
    return false;
}

template <class T>
T XmlNode::GetValue(const XmlPath & path, const T & defaultValue) const
{
    bool missing = false;
    const std::string text = GetString(path, std::string(), &missing);
    T value = defaultValue;
    if (missing || FromXml(text, value)) {
        return value;
    }
    // Found again only to be named: reads that succeed make no node.
    RefCounterPtr<XmlNode> child;
    GetChild(path, child);
    ReadValue(*child, text, value);
    return defaultValue;
}

template <class T>
T XmlNode::GetExistingValue(const XmlPath & path) const
{
    bool missing = false;
    const std::string text = GetString(path, std::string(), &missing);
    T value{};
    if (missing || !FromXml(text, value)) {
        ThrowInvalidChildException(path);
    }
    return value;
}

template <class T>
void XmlNode::SetValue(const XmlPath & path, const T & value)
{
    SetString(path, ToXml(value), false);
}

} // namespace zyn
