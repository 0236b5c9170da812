#pragma once

#include <cstddef>

namespace zyn {

// Several writers (a control, a screen animation, an object animation) change one value at
// once, each through a term of its own; the value in effect combines all terms.
enum class e_ValueTerm : int {
    Term0 = 0,
    Term1 = 1,
    Term2 = 2,
    Term3 = 3,
    Term4 = 4,
    // Getters given any index above 4 answer the combined value; the engine passes this one.
    Combined = 6,
};

constexpr std::size_t c_ValueTermCount = 5;

// True for the indices 0 to 4 that a setter may write.
inline bool IsStoredValueTerm(e_ValueTerm term)
{
    const int index = static_cast<int>(term);
    return index >= 0 && index < static_cast<int>(c_ValueTermCount);
}

// Sum of the five terms, taken in the order 0 to 4.
template <class T>
T SumValueTerms(const T (&terms)[c_ValueTermCount])
{
    T sum = terms[0];
    for (std::size_t i = 1; i < c_ValueTermCount; ++i) {
        sum = sum + terms[i];
    }
    return sum;
}

} // namespace zyn
