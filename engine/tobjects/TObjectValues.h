#pragma once

#include "engine/graphics/view/ValueTerm.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

#include <vector>

namespace zyn {

class TObject;

// Alpha term 0 of the object's graphic when it is a capable graphic; nothing otherwise.
void SetAlpha(TObject & object, float alpha);
// The alpha term of the object's graphic when it is a capable graphic; 1 otherwise.
float GetAlpha(const TObject & object, e_ValueTerm term);
void SetAlpha(const std::vector<RefCounterPtr<TObject>> & objects, float alpha);
// Translation term 0 of every object's graphic; the other terms and the position stay.
void SetTranslation(const std::vector<RefCounterPtr<TObject>> & objects, const PointT<float> & translation);

} // namespace zyn
