/* present-shim.c: an LD_PRELOAD library that times the frames of the program it is loaded into, for
 * scripts/hostile-servers. The engine presents only frames that changed, so presents alone would count
 * a still screen as a stall; every frame, drawn or not, asks SDL for the window's output size once
 * (Display::pollEvents), so the gaps between those calls are the frame loop's own. After PRESENT_SKIP_S
 * seconds (default 3) it keeps, for frames and for presents, the longest gap and how many passed
 * 100 ms, and writes them (with when each long frame gap was) to PRESENT_LOG every 30 frames and at exit.
 * A present is SDL_RenderPresent or, where a program hands the window only the rectangles it changed,
 * SDL_UpdateWindowSurfaceRects. SIGUSR1 asks for a report at the next frame or present, so a measuring
 * script can read the counts at the start and the end of its own span (scripts/motion-cpu.sh). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

struct Beat {
    double last, maxGap;
    long count, over100;
    double longGaps[16][2]; /* when (seconds after the first frame) and how long, the first 16 over 100 ms */
};
static struct Beat frames = {-1, 0, 0, 0, {{0}}}, presents = {-1, 0, 0, 0, {{0}}};
static double started = -1, skip = 3;
static volatile sig_atomic_t reportAsked = 0;

static void askReport(int sig) {
    (void)sig;
    reportAsked = 1;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static void report(void) {
    const char* path = getenv("PRESENT_LOG");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    fprintf(f, "frames %ld, longest gap %.1f ms, %ld over 100 ms", frames.count, frames.maxGap * 1000,
            frames.over100);
    for (long i = 0; i < frames.over100 && i < 16; ++i)
        fprintf(f, " [at %.1f s: %.0f ms]", frames.longGaps[i][0], frames.longGaps[i][1] * 1000);
    fprintf(f, "; presents %ld, longest gap %.1f ms (a still screen is not presented)\n", presents.count,
            presents.maxGap * 1000);
    fclose(f);
}

static void beat(struct Beat* b) {
    const double t = now();
    if (started < 0) {
        started = t;
        if (getenv("PRESENT_SKIP_S")) skip = atof(getenv("PRESENT_SKIP_S"));
        atexit(report);
        signal(SIGUSR1, askReport);
    }
    if (t - started >= skip) {
        if (b->last >= 0) {
            const double gap = t - b->last;
            if (gap > b->maxGap) b->maxGap = gap;
            if (gap > 0.1) {
                if (b->over100 < 16)
                    b->longGaps[b->over100][0] = t - started, b->longGaps[b->over100][1] = gap;
                ++b->over100;
            }
        }
        ++b->count;
        if (b == &frames && b->count % 30 == 0) report();
    }
    if (reportAsked) {
        reportAsked = 0;
        report();
    }
    b->last = t;
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*) = 0;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    beat(&presents);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*real)(void*, const void*, int) = 0;
    if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    beat(&presents);
    return result;
}

int SDL_GetRendererOutputSize(void* renderer, int* w, int* h) {
    static int (*real)(void*, int*, int*) = 0;
    if (!real) real = (int (*)(void*, int*, int*))dlsym(RTLD_NEXT, "SDL_GetRendererOutputSize");
    beat(&frames);
    return real(renderer, w, h);
}
