// png-diff A.png B.png [TOLERANCE [MASK.png]]: compares two screenshots of the same size channel by channel
// and prints the largest difference, the mean difference and how many pixels differ by more than TOLERANCE
// (default 48 of 255) in any channel; with MASK.png, writes those pixels white on black there. Exit 0 when
// they are the same size, 1 otherwise. Build: cc -O2 scripts/png-diff.c -o /tmp/png-diff $(sdl2-config
// --cflags --libs) -lSDL2_image
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: png-diff A.png B.png [TOLERANCE]\n");
        return 2;
    }
    const int tolerance = argc > 3 ? atoi(argv[3]) : 48;
    SDL_Surface* a0 = IMG_Load(argv[1]);
    SDL_Surface* b0 = IMG_Load(argv[2]);
    if (!a0 || !b0) {
        fprintf(stderr, "cannot read: %s\n", IMG_GetError());
        return 2;
    }
    SDL_Surface* a = SDL_ConvertSurfaceFormat(a0, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(b0, SDL_PIXELFORMAT_ABGR8888, 0);
    if (a->w != b->w || a->h != b->h) {
        printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    SDL_Surface* mask =
        argc > 4 ? SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ABGR8888) : NULL;
    long over = 0, differing = 0;
    double sum = 0;
    int worst = 0;
    for (int y = 0; y < a->h; ++y) {
        const Uint8* pa = (const Uint8*)a->pixels + y * a->pitch;
        const Uint8* pb = (const Uint8*)b->pixels + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int most = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = abs(pa[4 * x + c] - pb[4 * x + c]);
                sum += d;
                if (d > most) most = d;
            }
            if (most > worst) worst = most;
            if (most > 0) ++differing;
            if (most > tolerance) ++over;
            if (mask)
                ((Uint32*)((Uint8*)mask->pixels + y * mask->pitch))[x] =
                    most > tolerance ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    if (mask) IMG_SavePNG(mask, argv[4]);
    const double pixels = (double)a->w * a->h;
    printf("max %d, mean %.3f per channel, %.2f%% of pixels differ, %ld (%.3f%%) by more than %d\n", worst,
           sum / (pixels * 4), 100.0 * differing / pixels, over, 100.0 * over / pixels, tolerance);
    return 0;
}
