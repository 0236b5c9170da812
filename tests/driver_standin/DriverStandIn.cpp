// A library that the leak-check tests load and unload as SDL does a GL driver: it allocates
// one block once per process, in a pthread_once, and keeps it only in its own globals.
#include <pthread.h>

#include <cstdlib>

namespace {

pthread_once_t g_Once = PTHREAD_ONCE_INIT;
void * g_Block = nullptr;

void AllocateBlock()
{
    g_Block = std::malloc(128);
}

} // namespace

// True when the block is there; the block itself stays with the library.
extern "C" __attribute__((visibility("default"))) bool VelmoStandInDetect()
{
    pthread_once(&g_Once, AllocateBlock);
    return g_Block != nullptr;
}
