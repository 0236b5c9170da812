// A library with thread-local data, loaded at run time as SDL loads a GL driver and the engine
// libcurl: the C library gives each thread that touches the data a block of its own from
// malloc, which the leak-check tests place where the leak checker's runtime misreads it.
namespace {

// Thirty-two bytes, so that the C library asks malloc for 32 and the block shares its size
// class with the tests' own 32-byte allocations.
thread_local char t_Data[32];

} // namespace

// The calling thread's block, made at the first call on each thread.
extern "C" __attribute__((visibility("default"))) void * VelmoStandInThreadBlock()
{
    return t_Data;
}
