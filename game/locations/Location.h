#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocLayer;
class LocWarningList;

// One scene of the game. So far: the loaders of its description documents.
class Location {
public:
    Location() = delete;

    // Reads the description "xml/locations/NAME" (required) merged with its "_ext" twin
    // (optional) into the root layer. Throws the resource loader's not-found exception for a
    // missing description, "Not a valid location description file." for one without a
    // "Group", and the layer reader's exceptions. The description's "ExtractWarnings" go to
    // warnings when it is given.
    static zyn::RefCounterPtr<LocLayer> LoadDescription(const std::string & name, LocWarningList * warnings);
    static void ReadExtractWarnings(const zyn::XmlNode & description, LocWarningList & warnings);
    // Gives the root layer the packed-graphics keys of the location's packed source 0, when
    // its quads document exists.
    static void LoadPackedQuads(const std::string & name, LocLayer & root);
};

} // namespace TarnelCore
