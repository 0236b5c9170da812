// Builds the shared picture conversion body under the sse2 flavour and name.
#define VELMO_PICTURE_FLAVOUR sse2
#define VELMO_PICTURE_NAME "sse2"
#include "engine/video/PictureConversionBody.h"
