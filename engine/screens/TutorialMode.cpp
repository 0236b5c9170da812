/*
 * Decides for each object whether the tutorial blocks its mouse and touch input, by checking the
 * enabled flag, the context's prevent-quit flag and the panel flag, and then the listed control
 * names.
 */
#include "engine/screens/TutorialMode.h"

#include "engine/screens/GameContext.h"
#include "engine/tobjects/TObject.h"

#include <algorithm>

namespace zyn {

void TutorialMode::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    if (!enabled) {
        m_Controls.clear();
    }
}

bool TutorialMode::IsDisabledByTutor(const TObject & object) const
{
    if (!m_Enabled || m_Context.GetPreventQuitFlag() || object.IsPanelObject()) {
        return false;
    }
    // Only an exact name match keeps an object enabled; for example, the list {"Next"} leaves only
    // "Next" usable.
    return std::find(m_Controls.begin(), m_Controls.end(), object.GetObjectName()) == m_Controls.end();
}

} // namespace zyn
