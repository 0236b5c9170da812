/*
 * Sets or reads values on objects' graphics, writing Term0. Alpha applies only to graphics that
 * are CapableGraphic: other graphics are skipped when setting and read as 1.
 */
#include "engine/tobjects/TObjectValues.h"

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/tobjects/TObject.h"

namespace zyn {

void SetAlpha(TObject & object, float alpha)
{
    if (auto * graphic = dynamic_cast<CapableGraphic *>(object.GetGraphic())) {
        graphic->SetAlpha(alpha, e_ValueTerm::Term0);
    }
}

float GetAlpha(const TObject & object, e_ValueTerm term)
{
    const auto * graphic = dynamic_cast<const CapableGraphic *>(object.GetGraphic());
    // An object with no graphic, or a graphic that is not capable, reads as fully opaque.
    return graphic ? graphic->GetAlpha(term) : 1.0f;
}

void SetAlpha(const std::vector<RefCounterPtr<TObject>> & objects, float alpha)
{
    for (const RefCounterPtr<TObject> & object : objects) {
        SetAlpha(*object, alpha);
    }
}

void SetTranslation(const std::vector<RefCounterPtr<TObject>> & objects, const PointT<float> & translation)
{
    for (const RefCounterPtr<TObject> & object : objects) {
        // Objects without a graphic are passed over.
        if (Graphic * graphic = object->GetGraphic()) {
            graphic->Placement().SetTranslation(translation, e_ValueTerm::Term0);
        }
    }
}

} // namespace zyn
