#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class Location;

// The movement that an object's settings give it ("Motion"). So far it only marks that the
// object has one: it keeps its location and writes an empty element where its keys go.
class LocMotion : public zyn::RefCounter {
public:
    void SetLocation(Location * location) { m_pLocation = location; }
    Location * GetLocation() const { return m_pLocation; }

    void Read(const zyn::XmlNode & /*node*/) {}
    void Write(zyn::XmlNode & /*node*/) const {}
    void ResetGameState() {}
    void SaveGameState(zyn::XmlNode & /*node*/) const {}
    // node is null when the saved state has no "Motion".
    void LoadGameState(const zyn::XmlNode * /*node*/) {}

private:
    Location * m_pLocation = nullptr;
};

} // namespace TarnelCore
