// service/orb_resources.cpp
// Resource requests, the screen capture and sound replacement (see orb_resources.h).
#include "service/orb_resources.h"

#include "runtime/canvas.h"
#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_errors.h"

namespace service {

// Builds a temporary path for a requested file and passes it on to a handler that ignores it and
// raises the fatal error. The path is made first, so even a refused request uses up one of the
// platform's random numbers.
void orb_request_resource(Orb& o, const rt::Value& first, const rt::Value& second, const rt::Value& file,
                          const rt::Value& extension) {
    XRelay_request_file(o, file, resource_temp_path(o, extension), first, second);
}

std::string resource_temp_path(Orb& o, const rt::Value& extension) {
    const int64_t n = o.platform().random.irandom(999999);
    // The number is not padded and nothing is put between folder and number: 42 with "png" ends in
    // "42.png".
    return rt::default_temp_dir() + std::to_string(n) + "." + extension.to_string();
}

void XRelay_request_file(Orb& o, const rt::Value&, const std::string&, const rt::Value&, const rt::Value&) {
    XRelay_fatal(o, "File downloading is not supported in the Networking API version of Orbline :(");
}

void XRelay_screen_capture(Orb& o) { o.__screen_capture = -10000; }

int XRelay_sound_replace(Orb&, const rt::Value&, const rt::Value&, const rt::Value&, const rt::Value&) { return 1; }

// The type is tested first, so the text "-10" answers 0.
int XRelay_sound_get_preload(const rt::Value& value) { return value.is_number() && value.number() == -10 ? 1 : 0; }

} // namespace service
