/*
 * Shows the window's wait indicator for the lifetime of the object and hides it at the end. After
 * each of these changes the context is asked to process pending messages.
 */
#include "engine/screens/WaitProgressIndicator.h"

#include "engine/shell/Window.h"

namespace zyn {
namespace {

const auto c_IndicatorStyle = static_cast<e_WaitIndicatorStyle>(1);

} // namespace

WaitProgressIndicator::WaitProgressIndicator(GameContext & context) : m_pContext(&context)
{
    ShowIndicator(true);
    context.FireProcessMessages();
}

WaitProgressIndicator::~WaitProgressIndicator()
{
    ShowIndicator(false);
    m_pContext->FireProcessMessages();
}

void WaitProgressIndicator::SetProgress(float progress)
{
    // Hides the indicator once the operation is complete; the destructor hides it again in every
    // case, so a second hide follows.
    if (progress >= 1.0f) {
        ShowIndicator(false);
    }
}

void WaitProgressIndicator::ShowIndicator(bool show) const
{
    m_pContext->GetWindow().ShowWaitIndicator(show, c_IndicatorStyle, PointT<float>(0.0f, 0.0f));
}

} // namespace zyn
