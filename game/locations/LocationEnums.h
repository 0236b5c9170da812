#pragma once

namespace TarnelCore {

// Why objects are hit-tested; handed unchanged to the objects' own hit tests.
enum e_HitTestReason : int {
    HitTestClick = 0,
    HitTestHover = 1,
    HitTestDrop = 2,
};

// The outcome of dropping a dragged object on others; the sinks of the combine event set it.
enum e_CombineResult : int {
    CombineAccepted = 0,
    CombineFailed = 1,
    CombineFailedSilently = 2,
    CombineFailedAndKept = 3,
    CombineWrong = 4,
};

// When the animation cases of animation objects are offered a start.
enum e_AnimationStartCondition : int {
    AnimationStartOnEnter = 0,
    AnimationStartOnClick = 1,
    AnimationStartOnMouseover = 2,
    AnimationStartByScript = 3,
};

} // namespace TarnelCore
