// Every test program keeps the shared libraries it loads until it ends: its own dlclose
// unloads nothing. SDL loads the GL driver for a window or GL context and unloads it with the
// last one, and some drivers (depending on the processor they find) allocate once per
// process and keep the block only in their own globals. Unloaded, such a block has no owner
// left, and the leak checker would blame whichever test opened a window, on some machines
// only. Kept loaded, the driver's globals still reach its blocks, and everything else that a
// test allocates, the engine's allocations while a window lives among them, stays checked.
//
// The test programs export these definitions: this one stands in front of the C library's
// for SDL, the drivers and every library they load.
extern "C" __attribute__((visibility("default"))) int dlclose(void *)
{
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
// A library loaded at run time (the GL driver, libcurl and theirs) gets each thread's
// thread-local data from malloc. The sanitizer runtime notes such blocks as they are made, to
// scan them when the leak checker runs, and guesses their bounds from a header that an old C
// library put in front of them: a block that begins 16 bytes into a page has none, and the
// checker then scans a made-up range and dies ("Tracer caught signal 11"), on a run where the
// heap lies so. Unnoted, the blocks are still scanned as what they are, heap blocks the
// threads' own data reaches. The test programs' options come before ASAN_OPTIONS's, which
// keeps this one unless it names it.
extern "C" __attribute__((visibility("default"))) const char * __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif
