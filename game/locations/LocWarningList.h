#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace TarnelCore {

class LocLayer;

// Problems found while a location loads. None of them fails the location; they are kept as
// text lines for the developer and, for a list of a document, logged as warnings after the
// document's name, so that a game maker sees them without tools.
class LocWarningList : public zyn::RefCounter {
public:
    LocWarningList() = default;
    explicit LocWarningList(const std::string & document) : m_Document(document) {}

    void AddWarning(const std::string & text);
    // The layer's name with its folder path, ": ", then the text.
    void AddWarning(const LocLayer & layer, const std::string & text);

    const std::vector<std::string> & GetWarnings() const { return m_Warnings; }

private:
    std::string m_Document;
    std::vector<std::string> m_Warnings;
};

} // namespace TarnelCore
