#pragma once

#include <string>

namespace zyn {

// A slash-separated path of element names, relative to the node it is given to.
// A count of 0 in the sub-path operations leaves the path whole (SubPath, ParentPath)
// or empty (BackSubPath).
class XmlPath {
public:
    // Between the names of the elements on the path.
    static constexpr char c_Separator = '/';

    XmlPath(const char * text);
    XmlPath(const std::string & text);

    const std::string & String() const { return m_Text; }

    // The first element.
    std::string RootElement() const;
    // Without the first n elements; empty when there are fewer than n separators.
    XmlPath SubPath(unsigned n) const;
    // Without the last n elements; empty when there are fewer than n separators.
    XmlPath ParentPath(unsigned n) const;
    // The last n elements; the whole path when there are fewer than n separators.
    XmlPath BackSubPath(unsigned n) const;
    // True when the last elements of this path are exactly the tail.
    bool IsEndsWith(const XmlPath & tail) const;

    bool operator==(const XmlPath & other) const { return m_Text == other.m_Text; }
    bool operator!=(const XmlPath & other) const { return m_Text != other.m_Text; }
    bool operator<(const XmlPath & other) const { return m_Text < other.m_Text; }

private:
    std::string m_Text;
};

} // namespace zyn
