// service/orb_resources.h
// Resource requests the service cannot answer in this client (files, sound replacement),
// and the screen capture.
#pragma once

#include "runtime/value.h"
#include "service/orb_state.h"

#include <string>

namespace service {

// Asks for a file named by the third argument, to be kept at resource_temp_path with the
// extension (the fourth); ends in XRelay_request_file's fatal error.
void orb_request_resource(Orb& o, const rt::Value& first, const rt::Value& second, const rt::Value& file,
                          const rt::Value& extension);
// Where a requested file is kept: the temporary folder, a random whole number 0 to 999999
// (from the platform's random numbers), ".", the extension.
std::string resource_temp_path(Orb& o, const rt::Value& extension);
// File downloads are not offered: the fatal error dialog, then the game ends.
void XRelay_request_file(Orb& o, const rt::Value& file, const std::string& path, const rt::Value& first,
                         const rt::Value& second);

// Writes -10000 into the marker `__screen_capture`; nothing else (no file is written).
void XRelay_screen_capture(Orb& o);

// Sound replacement is not offered: nothing changes and the answer is 1.
int XRelay_sound_replace(Orb& o, const rt::Value& sound, const rt::Value& file, const rt::Value& kind,
                         const rt::Value& preload);
// Whether a sound replacement asks for preloading: 1 for -10, else 0.
int XRelay_sound_get_preload(const rt::Value& value);

} // namespace service
