/*
 * Implements XmlPath as text split by c_Separator. Each operation finds the n-th separator from
 * one end and cuts the text there; with too few separators, the answer is an empty path or the
 * whole path.
 */
#include "engine/runtime/XmlPath.h"

#include <algorithm>

namespace zyn {
namespace {

// Position of the n-th separator from the left (n >= 1), or npos.
std::string::size_type NthSeparator(const std::string & text, unsigned n)
{
    std::string::size_type position = std::string::npos;
    for (unsigned i = 0; i < n; ++i) {
        // Each search starts one past the previous hit, so in "a/b/c", n = 2 finds 1, then 3.
        position = text.find(XmlPath::c_Separator, position == std::string::npos ? 0 : position + 1);
        if (position == std::string::npos) {
            return position;
        }
    }
    return position;
}

// Position of the n-th separator from the right (n >= 1), or npos.
std::string::size_type NthSeparatorFromRight(const std::string & text, unsigned n)
{
    std::string::size_type position = text.size();
    for (unsigned i = 0; i < n; ++i) {
        if (position == 0) {
            return std::string::npos;
        }
        // The search starts just before the previous hit, so "a/b/c" gives 3 for n = 1 and 1 for n
        // = 2.
        position = text.rfind(XmlPath::c_Separator, position - 1);
        if (position == std::string::npos) {
            return position;
        }
    }
    return position;
}

} // namespace

XmlPath::XmlPath(const char * text) : m_Text(text ? text : "")
{
}

XmlPath::XmlPath(const std::string & text) : m_Text(text)
{
}

std::string XmlPath::RootElement() const
{
    return m_Text.substr(0, m_Text.find(XmlPath::c_Separator));
}

XmlPath XmlPath::SubPath(unsigned n) const
{
    if (n == 0) {
        return *this;
    }
    const auto position = NthSeparator(m_Text, n);
    // SubPath(1) of "a/b/c" is "b/c"; asking past the last separator gives an empty path.
    return position == std::string::npos ? XmlPath("") : XmlPath(m_Text.substr(position + 1));
}

XmlPath XmlPath::ParentPath(unsigned n) const
{
    if (n == 0) {
        return *this;
    }
    const auto position = NthSeparatorFromRight(m_Text, n);
    // ParentPath(1) of "a/b/c" is "a/b"; an n larger than the separator count gives an empty path.
    return position == std::string::npos ? XmlPath("") : XmlPath(m_Text.substr(0, position));
}

XmlPath XmlPath::BackSubPath(unsigned n) const
{
    if (n == 0) {
        return XmlPath("");
    }
    const auto position = NthSeparatorFromRight(m_Text, n);
    // BackSubPath(2) of "a/b/c" is "b/c"; when n exceeds the separator count, the whole path is
    // the tail.
    return position == std::string::npos ? *this : XmlPath(m_Text.substr(position + 1));
}

bool XmlPath::IsEndsWith(const XmlPath & tail) const
{
    const auto separators = std::count(tail.m_Text.begin(), tail.m_Text.end(), XmlPath::c_Separator);
    // The tail "b/c" has one separator, so the last two elements of "a/b/c", which are "b/c", are
    // compared with it.
    return BackSubPath(static_cast<unsigned>(separators) + 1) == tail;
}

} // namespace zyn
