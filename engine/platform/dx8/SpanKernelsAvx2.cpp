// Compiled with -mavx2 (see engine/CMakeLists.txt); only called where the processor has it.
#define VELMO_SPAN_FLAVOUR avx2
#define VELMO_SPAN_NAME "avx2"
#include "engine/platform/dx8/SpanKernelsBody.h"
