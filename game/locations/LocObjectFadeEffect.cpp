/*
 * Fades one object's image: the constructor picks the direction, reads the speed once and starts
 * the effect, and each step moves alpha until its bound is reached.
 */
#include "game/locations/LocObjectFadeEffect.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "game/locations/LocGraphic.h"

namespace TarnelCore {
namespace {

float ReadFadeRate()
{
    const float duration = zyn::EasySettings("project/Effects")->GetFloat("ObjectFadeDuration", 0.5f);
    // The rate is alpha per second: 0.5 s gives 2, so a 0.1 s frame moves alpha by 0.2. A zero or
    // negative duration fades within about one frame.
    return duration > 0.0f ? 1.0f / duration : 1000.0f;
}

} // namespace

LocObjectFadeEffect::LocObjectFadeEffect(LocObject & object, bool fadeIn)
    : LocObjectEffect(object), m_Direction(fadeIn ? 1 : -1), m_Rate(ReadFadeRate())
{
    Start();
}

void LocObjectFadeEffect::Step(float frameTime)
{
    LocGraphic & image = GetImage();
    image.SetAlpha(image.GetAlpha(zyn::e_ValueTerm::Term0) + m_Rate * static_cast<float>(m_Direction) * frameTime,
                   zyn::e_ValueTerm::Term0);
    const float alpha = image.GetAlpha(zyn::e_ValueTerm::Combined);
    // The bound is tested on the combined alpha, so other terms count toward reaching it.
    if (m_Direction > 0 ? alpha >= 1.0f : alpha <= 0.0f) {
        Finish();
    }
}

} // namespace TarnelCore
