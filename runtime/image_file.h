// runtime/image_file.h
// Image files (PNG and the other formats SDL_image reads) read into pixmaps and sprites.
#pragma once

#include "runtime/sprites.h"

#include <string>

namespace rt {

// Reads the image file into a pixmap of its size; false when it cannot be read.
bool image_file_read(const std::string& path, Pixmap& out);
// Adds the image file as a one-frame sprite with the given origin; -1 when it cannot be read.
SpriteId sprite_add_image(SpriteTable& table, std::string name, const std::string& path, int xorigin = 0,
                          int yorigin = 0);

} // namespace rt
