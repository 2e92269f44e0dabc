// The reference window for scripts/idle-cpu.sh and scripts/start-time.sh: clears and presents every frame,
// nothing else: what any SDL program pays to keep a window up. By default through the accelerated
// renderer with vsync asked for; --software takes SDL's software renderer (the one the game picks under
// Xvfb); --first-present logs the wall clock of the first present the way the game does, so a launcher
// can time exec to first present for both alike.
// Usage: min-sdl [--software] [--first-present] [WIDTH HEIGHT]
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int main(int argc, char** argv) {
    int software = 0, firstPresent = 0, at = 1;
    for (; at < argc && argv[at][0] == '-'; ++at) {
        if (strcmp(argv[at], "--software") == 0)
            software = 1;
        else if (strcmp(argv[at], "--first-present") == 0)
            firstPresent = 1;
        else
            return 2;
    }
    const int w = argc - at >= 2 ? atoi(argv[at]) : 540, h = argc - at >= 2 ? atoi(argv[at + 1]) : 960;
    // As the game has it on the software renderer: the frame goes to the window as it is, not through an
    // OpenGL texture, so no OpenGL driver loads.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, w, h, SDL_WINDOW_SHOWN);
    const Uint32 flags =
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, flags) : NULL;
    if (!r) return 1;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(r, 30, 20, 60, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        if (firstPresent) {
            struct timespec t;
            clock_gettime(CLOCK_REALTIME, &t);
            fprintf(stderr, "first frame shown (wall clock %.6f s)\n", (double)t.tv_sec + t.tv_nsec / 1e9);
            firstPresent = 0;
        }
        if (software) SDL_Delay(16);  // the software renderer has no vsync to pace it
    }
}
