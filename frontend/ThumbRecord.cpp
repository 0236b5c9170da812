/*
 * Draws and updates one level thumbnail from shared sample pictures and per-record emitters. The
 * mode picks which colour's stars count as active and which emitters run. Every star picture is a
 * shared sample, reparented and moved just before it is drawn.
 */
#include "frontend/ThumbRecord.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/tobjects/TImage.h"

namespace Brim {
namespace {

constexpr std::int32_t c_PictureListMode = 2;

// Samples are shared by all records, so parent and x are set right before each render, and the
// last caller's values stay on the sample.
void RenderAt(zyn::TObject & object, zyn::TImage & thumbnail, float x)
{
    object.SetParent(&thumbnail);
    object.GetGraphic()->Placement().SetTranslationX(x, zyn::e_ValueTerm::Term0);
    object.Render();
}

} // namespace

const std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> & ThumbRecord::ModeEmitters() const
{
    return mode == c_PictureListMode ? greenEmitters : goldEmitters;
}

void ThumbRecord::CalcScene(float dt) const
{
    if (!unlocked) {
        return;
    }
    const std::int32_t earned = mode == c_PictureListMode ? pictureStars : wordStars;
    const std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> & emitters = ModeEmitters();
    for (std::size_t j = 0; j < emitters.size(); ++j) {
        // Emitter j emits only while j is below the earned count: two earned stars run emitters 0
        // and 1. Every emitter still steps, so its live particles finish.
        emitters[j]->GetEmitter().SetEmitting(static_cast<std::int32_t>(j) < earned);
        emitters[j]->CalcScene(dt);
    }
}

zyn::TImage & ThumbRecord::GoldPicture(int star) const
{
    const bool earned = star < wordStars;
    if (mode == c_PictureListMode) {
        return earned ? *samples->goldDisableTrue : *samples->goldDisableFalse;
    }
    return earned ? *samples->goldActiveTrue : *samples->goldActiveFalse;
}

zyn::TImage & ThumbRecord::GreenPicture(int star) const
{
    const bool earned = star < pictureStars;
    if (mode == c_PictureListMode) {
        return earned ? *samples->greenActiveTrue : *samples->greenActiveFalse;
    }
    return earned ? *samples->greenDisableTrue : *samples->greenDisableFalse;
}

void ThumbRecord::Render() const
{
    thumbnail->Render();
    if (!unlocked) {
        samples->locked->SetParent(thumbnail.Get());
        samples->locked->Render();
        return;
    }
    const std::vector<zyn::RefCounterPtr<zyn::TParticleEmitter>> & emitters = ModeEmitters();
    for (int j = c_Stars - 1; j >= 0; --j) {
        // With starStep 10, stars 2, 1 and 0 sit at x 20, 10 and 0.
        const float x = static_cast<float>(j) * starStep;
        RenderAt(GoldPicture(j), *thumbnail, x);
        RenderAt(GreenPicture(j), *thumbnail, x);
        if (static_cast<std::size_t>(j) < emitters.size()) {
            emitters[static_cast<std::size_t>(j)]->Render();
        }
    }
}

} // namespace Brim
