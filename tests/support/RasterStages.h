#pragma once

#include "engine/platform/dx8/RasterState.h"

namespace zyn::test {

// A stage's colour and alpha operations on the same two arguments.
inline void SetStageProgram(impl::dx8::RasterStage & stage, impl::dx8::e_TextureOp colorOp,
                            impl::dx8::e_TextureArg arg1, impl::dx8::e_TextureArg arg2, impl::dx8::e_TextureOp alphaOp)
{
    stage.colorOp = colorOp;
    stage.colorArg1 = arg1;
    stage.colorArg2 = arg2;
    stage.alphaOp = alphaOp;
    stage.alphaArg1 = arg1;
    stage.alphaArg2 = arg2;
}

} // namespace zyn::test
