// Instantiates the shared span-kernel body as the SSE2 flavour, named "sse2".
#define VELMO_SPAN_FLAVOUR sse2
#define VELMO_SPAN_NAME "sse2"
#include "engine/platform/dx8/SpanKernelsBody.h"
