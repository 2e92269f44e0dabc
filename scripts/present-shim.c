/* present-shim.c: an LD_PRELOAD library that times every SDL_RenderPresent of the program it is loaded
 * into, for scripts/hostile-servers. After PRESENT_SKIP_S seconds (default 3: the first scene's art is
 * made then) it keeps the longest gap between two presents and how many gaps passed 100 ms, and writes
 * "presents N maxgap_ms G over100 K" to PRESENT_LOG every 30 presents and at exit. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double started = -1, last = -1, maxGap = 0, skip = 3;
static long presents = 0, over100 = 0;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static void report(void) {
    const char* path = getenv("PRESENT_LOG");
    if (!path) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "presents %ld maxgap_ms %.1f over100 %ld\n", presents, maxGap * 1000, over100);
    fclose(f);
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = 0;
    if (!real) {
        real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
        if (getenv("PRESENT_SKIP_S")) skip = atof(getenv("PRESENT_SKIP_S"));
        atexit(report);
    }
    real(renderer);
    const double t = now();
    if (started < 0) started = t;
    if (t - started >= skip) {
        if (last >= 0) {
            const double gap = t - last;
            if (gap > maxGap) maxGap = gap;
            if (gap > 0.1) ++over100;
        }
        ++presents;
        if (presents % 30 == 0) report();
    }
    last = t;
}
