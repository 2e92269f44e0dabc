// icon-png ICON.svg SIDE OUT.png: rasterises the game's icon at SIDE x SIDE pixels with the rasteriser the
// game itself draws with (SDL2_image), so the installed PNGs look like the window's own icon. Run by the
// build for the sizes of the desktop's icon theme.
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: icon-png ICON.svg SIDE OUT.png\n");
        return 2;
    }
    const int side = atoi(argv[2]);
    if (side < 16 || side > 1024) {
        fprintf(stderr, "icon-png: SIDE must be between 16 and 1024, not %s\n", argv[2]);
        return 2;
    }
    SDL_RWops* file = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = file ? IMG_LoadSizedSVG_RW(file, side, side) : NULL;
    if (file) SDL_RWclose(file);
    if (!icon || icon->w != side || icon->h != side) {
        fprintf(stderr, "icon-png: cannot draw %s at %d pixels: %s\n", argv[1], side,
                icon ? "it is not square" : IMG_GetError());
        SDL_FreeSurface(icon);
        return 1;
    }
    const int written = IMG_SavePNG(icon, argv[3]);
    SDL_FreeSurface(icon);
    if (written != 0) {
        fprintf(stderr, "icon-png: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
