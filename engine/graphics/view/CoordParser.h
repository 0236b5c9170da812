#pragma once

#include "engine/graphics/view/RectPlacement.h"
#include "engine/runtime/Point.h"

#include <string>

namespace zyn {

// One float read whole (blanks around it aside); the default when that fails.
float ParseFloat(const std::string & text, float defaultValue);

namespace impl {

// Readers of the short coordinate texts of screen and object descriptions, such as
// "right 20,bottom 10", "center", "0.5,0.5", "1.5" or "2-4". Each reads the whole text or
// nothing: it answers whether the whole text read, and a text that does not read gives what
// an empty one gives, so that "top abc" or "0; 0" never stands for a place of its own.
class CoordParser {
public:
    // A keyword (left, top, right, bottom, center, abs; empty = left or top) followed by a
    // signed number: "right 20", "center-15", "35", "abs -3.5".
    static bool ParseRelPosString(bool vertical, const std::string & text, e_RelPos & origin, float & value);
    // "x,y" with a relative expression per axis; a single part serves both axes. Either
    // out-pointer may be null.
    static bool ParseXYString(const std::string & text, RelPosOrigin * origin, PointT<float> * point);
    // Stores the origin and position term 0 of the placement, leaving every other field.
    static bool ParseXYString(const std::string & text, RectPlacement & placement);
    // A fraction of a size: the number plus 1 after right or bottom, plus 0.5 after center.
    static bool ParseCenterPosString(const std::string & text, float & value);
    // A relative point such as "center" (0.5, 0.5) or "right,bottom" (1, 1); false and
    // (0, 0) for an empty text too.
    static bool ParseSTString(const std::string & text, PointT<float> & point);
    // A text that is not a number counts as 1; an empty text reads as (1, 1).
    static bool ParseScaleString(const std::string & text, float & scale);
    static bool ParseScaleString(const std::string & text, PointT<float> & scale);
    // "min-max" or a single number; "-" separates, so a range holds no negative numbers.
    // Either out-pointer may be null.
    static bool ParseRange(const std::string & text, float defaultValue, float * minimum, float * maximum);
    // A value drawn evenly from the range with the engine's generator.
    static float ParseRandomRange(const std::string & text, float defaultValue);
};

} // namespace impl
} // namespace zyn
