#include "engine/screens/TutorialMode.h"

namespace zyn {

void TutorialMode::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    if (!enabled) {
        m_Controls.clear();
    }
}

} // namespace zyn
