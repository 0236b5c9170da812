#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace TarnelCore {

// One entry of the location catalogue: a location name, the picture object that stands for
// it where it is a box, and the entries below it in document order.
class LocationTreeEntry : public zyn::RefCounter {
public:
    using Children = std::vector<zyn::RefCounterPtr<LocationTreeEntry>>;

    LocationTreeEntry() = default;
    LocationTreeEntry(const std::string & name, const std::string & source) : m_Name(name), m_Source(source) {}

    const std::string & GetName() const { return m_Name; }
    const std::string & GetSource() const { return m_Source; }
    const Children & GetChildren() const { return m_Children; }
    Children & GetChildren() { return m_Children; }

private:
    std::string m_Name;
    std::string m_Source;
    Children m_Children;
};

} // namespace TarnelCore
