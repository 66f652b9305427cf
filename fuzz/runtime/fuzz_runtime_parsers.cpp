// Fuzzes the runtime's parsers of outside input: the first byte picks one of the ini
// file reader, Base64 decoding (texts from the service's stores), the scripted-input
// reader, the text line breaker and the byte buffer's typed reads. Each must accept
// any bytes without crashing or reading out of bounds, and keep its round trips.
#include "runtime/app_runner.h"
#include "runtime/buffer.h"
#include "runtime/platform.h"
#include "runtime/text_layout.h"
#include "runtime/text_metrics.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0: {
        rt::IniFile ini;
        ini.parse(in);
        rt::IniFile again;
        again.parse(ini.text());
        if (again.text() != ini.text()) std::abort();   // what we write reads back the same
        break;
    }
    case 1: {
        const std::string plain = rt::base64_decode(in);
        if (rt::base64_decode(rt::base64_encode(plain)) != plain) std::abort();
        break;
    }
    case 2: {
        rt::InputScript s;
        std::string error;
        s.parse(in, error);
        break;
    }
    case 3: {
        const rt::FixedTextMetrics m(7, 12);
        const double wrap = size > 1 ? (data[1] % 64) * 4.0 - 8 : -1;
        m.string_width(-1, in, wrap);
        m.string_height(-1, in, -1, wrap);
        break;
    }
    case 4: {
        rt::Buffer b(in);
        while (b.ok() && b.remaining() > 0) {
            const uint8_t op = b.read_u8();
            switch (op % 7) {
            case 0: b.read_u16(); break;
            case 1: b.read_s32(); break;
            case 2: b.read_f64(); break;
            case 3: b.read_string(); break;
            case 4: b.read_chars(b.read_u8()); break;
            case 5: b.seek(b.read_u8()); if (b.tell() > b.size()) std::abort(); return 0;
            default: b.read_f32(); break;
            }
        }
        break;
    }
    }
    return 0;
}
