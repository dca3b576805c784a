#pragma once
// Writes a surface as a PNG file and says so only once every byte is on its
// way to the disk: a full disk or /dev/full is an error, never an empty file
// reported as written.

#include <SDL.h>

#include <string>

namespace window {

bool writePng(SDL_Surface* surface, const std::string& file, std::string& why);

}  // namespace window
