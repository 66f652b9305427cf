// Random bytes arriving on the client's socket, in pieces, each followed by a protocol
// step and the driver's dispatch: nothing may crash, hang or grow without bound.
#include "service/orb_errors.h"
#include "tests/service/orb_fixture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orbtest::OrbFixture f;
    f.configure();
    service::orb_debug_hide_errors(*f.orb);
    f.orb->__debugging = 0;
    f.orb->__loggedin = 1;
    size_t pos = 0;
    // The first byte of each piece says how long the piece is, so the fuzzer controls
    // where frames are cut.
    while (pos < size && !f.game.ended()) {
        const size_t len = 1 + data[pos] % 64;
        ++pos;
        const size_t n = std::min(len, size - pos);
        f.receive(std::vector<uint8_t>(data + pos, data + pos + n));
        f.step();
        pos += n;
        if (f.orb->_rr.pos > f.orb->config.receive_cap) __builtin_trap();
    }
    f.step();
    return 0;
}
