#pragma once

namespace zyn {

// How the tint colour combines with the texture colour; alpha always multiplies.
enum class e_EnvColorMode : int {
    Multiply = 0,
    Add = 1,
};

// Frame-buffer blend operation. Any other non-zero value blends as Add.
enum class e_BlendOp : int {
    None = 0,
    Add = 1,
    Subtract = 2,
    ReverseSubtract = 3,
};

// Blend factor; other values act as Zero.
enum class e_Blend : int {
    Zero = 0,
    One = 1,
    DestColor = 2,
    InvDestColor = 3,
    SrcAlpha = 4,
    InvSrcAlpha = 5,
    DestAlpha = 6,
    InvDestAlpha = 7,
    SrcAlphaSat = 8,
    SrcColor = 9,
    InvSrcColor = 10,
};

enum class e_Interpolation : int {
    Nearest = 0,
    Linear = 1,
};

// The engine's ordinary drawing mode: alpha blending, linear filtering.
constexpr e_BlendOp c_DefaultBlendOp = e_BlendOp::Add;
constexpr e_Blend c_DefaultSrcBlend = e_Blend::SrcAlpha;
constexpr e_Blend c_DefaultDestBlend = e_Blend::InvSrcAlpha;
constexpr e_Interpolation c_DefaultInterpolation = e_Interpolation::Linear;

} // namespace zyn
