// Every test program keeps the shared libraries it loads until it ends: its own dlclose
// unloads nothing. SDL loads the GL driver for a window or GL context and unloads it with the
// last one, and some drivers (depending on the processor they find) allocate once per
// process and keep the block only in their own globals. Unloaded, such a block has no owner
// left, and the leak checker would blame whichever test opened a window, on some machines
// only. Kept loaded, the driver's globals still reach its blocks, and everything else that a
// test allocates, the engine's allocations while a window lives among them, stays checked.
//
// The test programs export this definition, so that it stands in front of the C library's
// for SDL, the drivers and every library they load.
extern "C" __attribute__((visibility("default"))) int dlclose(void *)
{
    return 0;
}
