/*
 * Keeps each warning as text, and logs it after the document's name when the list has one; the
 * layer form puts the layer's name in front first.
 */
#include "game/locations/LocWarningList.h"

#include "engine/runtime/FrameworkLog.h"
#include "game/locations/LocLayer.h"

namespace TarnelCore {

void LocWarningList::AddWarning(const std::string & text)
{
    m_Warnings.push_back(text);
    // A list made without a document name only keeps the text.
    if (!m_Document.empty()) {
        zyn::WriteFrameworkRecord(zyn::e_LogRecord::Warning, m_Document + ": " + text);
    }
}

void LocWarningList::AddWarning(const LocLayer & layer, const std::string & text)
{
    AddWarning(layer.GetName(true) + ": " + text);
}

} // namespace TarnelCore
