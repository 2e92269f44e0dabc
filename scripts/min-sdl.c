// The reference window for scripts/idle-cpu.sh: clears and presents every frame through the accelerated
// renderer with vsync asked for, nothing else: what any SDL program pays to keep a window up.
// Usage: min-sdl [WIDTH HEIGHT]
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int w = argc > 2 ? atoi(argv[1]) : 540, h = argc > 2 ? atoi(argv[2]) : 960;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, w, h, SDL_WINDOW_SHOWN);
    SDL_Renderer* r =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
    if (!r) return 1;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(r, 30, 20, 60, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
}
