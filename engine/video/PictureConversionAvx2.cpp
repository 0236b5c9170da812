// Compiled with -mavx2 (see engine/CMakeLists.txt); only called where the processor has it.
#define VELMO_PICTURE_FLAVOUR avx2
#define VELMO_PICTURE_NAME "avx2"
#include "engine/video/PictureConversionBody.h"
