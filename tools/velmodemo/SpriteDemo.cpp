/*
 * Builds every picture it shows in code, turns them into sprites in the constructor, then advances
 * them in Step and paints them in Draw. Three generators fill RGBA8 images pixel by pixel: a
 * shaded ball, a strip of animation frames and a horizontal colour gradient. Step moves the
 * time-driven parts: strip frames, the spinner's rotation, the ball's travel and the progress
 * bar's fill. Draw paints back to front after clearing, so the panel lies under the progress bar
 * drawn on it.
 */
#include "SpriteDemo.h"

#include "engine/graphics/drawables/FillRect.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/sprites/AnimateTraveling.h"
#include "engine/graphics/sprites/ProgressBar.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteAnimation.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace zyn::demo {
namespace {

// Copies the Color's bytes straight into the pixel, so the image's pixel layout must match
// Color's; every generator here makes RGBA8 images.
void PutPixel(Image & image, int x, int y, const Color & color)
{
    std::memcpy(image.GetPixels(PointT<int>(x, y)), &color, sizeof(color));
}

// A shaded ball with a soft edge.
RefCounterPtr<Image> MakeBall(int size, const Color & color)
{
    RefCounterPtr<Image> image = new Image(size, size, e_PixelType::RGBA8);
    const float radius = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are taken from each pixel's centre. For size 96 (radius 48), pixel (0, 47)
            // gives dx -47.5, dy -0.5 and a distance of about 47.50.
            const float dx = x + 0.5f - radius;
            const float dy = y + 0.5f - radius;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Alpha ramps from 1 to 0 over the last pixel inside the rim, which gives the soft
            // edge; the pixel above gets edge 0.497, alpha 126.
            const float edge = std::fmin(1.0f, std::fmax(0.0f, radius - distance));
            // Brightness falls from full at the centre to half at the rim (0.505 for that pixel).
            const float light = 1.0f - 0.5f * distance / radius;
            PutPixel(*image, x, y,
                     Color(static_cast<std::uint8_t>(color.r * light), static_cast<std::uint8_t>(color.g * light),
                           static_cast<std::uint8_t>(color.b * light), static_cast<std::uint8_t>(255 * edge)));
        }
    }
    image->SetImageName("ball");
    return image;
}

// frames squares side by side, each a different hue with a moving bar.
RefCounterPtr<Image> MakeStrip(int size, int frames)
{
    RefCounterPtr<Image> image = new Image(size * frames, size, e_PixelType::RGBA8);
    for (int f = 0; f < frames; ++f) {
        // Integer division, so 4 frames give hues 0, 63, 127 and 191.
        const auto hue = static_cast<std::uint8_t>(255 * f / frames);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Each frame is split into frames bands of size / frames pixels, and frame f
                // whitens band f. With 96 and 4 the bar covers x 24f to 24f + 23, so it steps
                // across as the frames play.
                const bool bar = x / (size / frames) == f;
                PutPixel(*image, f * size + x, y,
                         bar ? Color::White() : Color(hue, static_cast<std::uint8_t>(255 - hue), 160, 255));
            }
        }
    }
    image->SetImageName("strip");
    return image;
}

RefCounterPtr<Image> MakeGradient(int width, int height, const Color & from, const Color & to)
{
    RefCounterPtr<Image> image = new Image(width, height, e_PixelType::RGBA8);
    for (int x = 0; x < width; ++x) {
        // The blend factor runs from 0 in the first column to 1 in the last, and each column gets
        // one colour.
        const Color color = to.AlphaBlend(from, static_cast<float>(x) / static_cast<float>(width - 1));
        for (int y = 0; y < height; ++y) {
            PutPixel(*image, x, y, color);
        }
    }
    image->SetImageName("gradient");
    return image;
}

} // namespace

SpriteDemoScene::SpriteDemoScene(Renderer & renderer)
    : m_Renderer(renderer),
      m_Panel(renderer, 760, 80, Color(20, 30, 50, 200)),
      m_Travel(e_TravelMode::TwoWayCycle, PointT<float>(60, 200), 240.0f,
               {PointT<float>(600, 0), PointT<float>(0, 150), PointT<float>(-300, 80)})
{
    CreateSprite(renderer, 0, *MakeBall(96, Color(255, 200, 40, 255)), m_pBall);
    // The 4u frame count matches the four frames that MakeStrip(96, 4) lays side by side.
    CreateSprite(renderer, 0, *MakeStrip(96, 4), 4u, m_pStrip);
    CreateSprite(renderer, 0, *MakeGradient(400, 32, Color(40, 200, 80, 255), Color(240, 60, 40, 255)), m_pBar);
    CreateSprite(renderer, 0, *MakeBall(128, Color(80, 160, 255, 255)), m_pFadeFrom);
    CreateSprite(renderer, 0, *MakeBall(128, Color(255, 80, 160, 255)), m_pFadeTo);

    // The ball gets no position here, because m_Travel places it on every Step.
    m_pBall->Placement().SetCenter(0.5f, 0.5f);
    m_pStrip->Placement().SetPosition(80, 60, e_ValueTerm::Term0);
    m_pStripAnimation.reset(new SpriteAnimation(*m_pStrip));
    m_pStripAnimation->SetFrameRate(6);
    // The spinner is a second sprite made from the strip, with its own animation that rotates it
    // instead of changing frames.
    m_pSpinner = new Sprite(*m_pStrip);
    m_pSpinner->Placement().SetPosition(600, 60, e_ValueTerm::Term0);
    m_pSpinnerAnimation.reset(new SpriteAnimation(*m_pSpinner));
    m_pSpinnerAnimation->SetRotateSpeed(90);
    // Only the fade's first sprite is placed; the second is drawn through it by
    // RenderTwoSpritesBlend in Draw.
    m_pFadeFrom->Placement().SetPosition(320, 40, e_ValueTerm::Term0);
    m_pBar->Placement().SetPosition(200, 535, e_ValueTerm::Term0);
    m_Panel.Placement().SetPosition(20, 510, e_ValueTerm::Term0);
}

SpriteDemoScene::~SpriteDemoScene() = default;

void SpriteDemoScene::Step(float dt)
{
    m_Time += dt;
    m_pStripAnimation->Animate(dt);
    m_pSpinnerAnimation->Animate(dt);
    m_Travel.Animate(*m_pBall, dt, nullptr);
    // The fill repeats every 4 units of m_Time: at 5 it is fmod(1.25, 1) = 0.25.
    MakeProgressBar(e_ProgressBarDirection::LeftToRight, std::fmod(m_Time / 4.0f, 1.0f), *m_pBar);
}

void SpriteDemoScene::Draw()
{
    m_Renderer.Clear(Color(24, 28, 40, 255));
    m_pStrip->Render();
    m_pSpinner->Render();
    // The blend weight swings between 0 and 1 as sin(2 · m_Time) goes from -1 to 1.
    m_pFadeFrom->RenderTwoSpritesBlend(*m_pFadeTo, 0.5f + 0.5f * std::sin(m_Time * 2.0f));
    m_pBall->Render();
    m_Panel.Render();
    m_pBar->Render();
}

} // namespace zyn::demo
