// runtime/image_file.cpp
// Image files into pixmaps and sprites (see image_file.h).
#include "runtime/image_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

namespace rt {

// Loads an image through SDL_image, converts it to four bytes per pixel and copies it into a
// pixmap, which can then serve as the single frame of a sprite. The output is assigned only at the
// end, so a failed load leaves the caller's pixmap as it was.
bool image_file_read(const std::string& path, Pixmap& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    // Pixmaps hold R, G, B, A bytes in this order, as SDL's RGBA32 does.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    Pixmap p(rgba->w, rgba->h);
    if (SDL_LockSurface(rgba) == 0) {
        // Rows are copied one by one because pitch, the surface's bytes per row, may exceed width
        // * 4 through padding.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(p.data() + static_cast<size_t>(y) * rgba->w, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        static_cast<size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    out = std::move(p);
    return true;
}

SpriteId sprite_add_image(SpriteTable& table, std::string name, const std::string& path, int xorigin, int yorigin) {
    auto pixels = std::make_shared<Pixmap>();
    if (!image_file_read(path, *pixels) || pixels->width() <= 0 || pixels->height() <= 0) return -1;
    SpriteInfo s;
    s.name = std::move(name);
    s.width = pixels->width();
    s.height = pixels->height();
    s.xorigin = xorigin;
    s.yorigin = yorigin;
    // The captured shared pointer keeps the pixels alive for as long as the painter exists.
    s.painter = [pixels](Pixmap& p, int) { p = *pixels; };
    return table.add(std::move(s));
}

} // namespace rt
