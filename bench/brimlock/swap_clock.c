/* Loaded into the game by brimlock_bench.sh (LD_PRELOAD): writes the monotonic time of the
 * process's start and of every frame that the game shows, through SDL's GL swap or, drawn in
 * software, through the window's surface, one number of seconds a line, to the file named by
 * SWAP_CLOCK_FILE. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE * s_File;

static double Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

__attribute__((constructor)) static void Start(void)
{
    const char * path = getenv("SWAP_CLOCK_FILE");
    s_File = path ? fopen(path, "w") : NULL;
    if (s_File) {
        fprintf(s_File, "%.9f\n", Now());
    }
}

static void NoteFrame(void)
{
    if (s_File) {
        fprintf(s_File, "%.9f\n", Now());
    }
}

void SDL_GL_SwapWindow(void * window)
{
    static void (*s_Swap)(void *);
    if (!s_Swap) {
        s_Swap = (void (*)(void *))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    }
    s_Swap(window);
    NoteFrame();
}

int SDL_UpdateWindowSurface(void * window)
{
    static int (*s_Update)(void *);
    if (!s_Update) {
        s_Update = (int (*)(void *))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    }
    const int result = s_Update(window);
    NoteFrame();
    return result;
}
