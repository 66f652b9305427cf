// Client-side parse rate of a recorded mixed message stream (the whole incoming
// catalogue), in MB/s and messages/s, against memcpy of the same bytes on the same
// machine. The stream is handed to the receive buffer in one piece per round and
// parsed by the protocol step's parse; the queued actions are dropped between rounds,
// so the dispatch is not measured. Beside it, the cost of framing alone: peek_frame over
// the same bytes with no handler, the floor any parse stands on (goal: within 6x). Each
// figure is the best of seven trials taken in turns.
#include "service/orb_errors.h"
#include "service/xrelay_dispatch.h"
#include "tests/service/orb_fixture.h"
#include "tests/service/recorded_stream.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
} // namespace

int main() {
    const std::vector<uint8_t> one = orbtest::recorded_stream(false);
    size_t frames_in_one = 0;
    for (size_t pos = 0; pos < one.size();) {
        wire::FrameView f;
        if (wire::peek_frame(std::span(one).subspan(pos), 1u << 21, f) != wire::FrameStatus::complete) break;
        pos += f.total;
        ++frames_in_one;
    }
    // About 64 KiB per round, as a busy frame's worth of input.
    std::vector<uint8_t> round;
    while (round.size() < 64 * 1024) round.insert(round.end(), one.begin(), one.end());
    const size_t copies = round.size() / one.size();

    orbtest::OrbFixture f;
    f.configure();
    service::orb_debug_hide_errors(*f.orb);
    f.orb->__debugging = 0;
    f.receive(orbtest::frame(1));
    service::XRelay_parse(*f.orb, 0);

    // Parse and framing alone are timed in turns, seven trials each, and the best trial
    // of each is printed: a neighbour that slows the machine for a moment then costs
    // both figures alike instead of whichever one it happened to fall on.
    const int rounds = 400, frame_rounds = rounds * 10, trials = 7;
    double parse_s = 1e9, frame_s = 1e9;
    size_t framed = 0;
    for (int trial = 0; trial < trials; ++trial) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            f.receive(round);
            service::XRelay_parse(*f.orb, 0);
            f.orb->__actions.clear();
            f.orb->__send_buffer.rewind();
        }
        parse_s = std::min(parse_s, seconds_since(t0));
        if (f.orb->__socket_connected != 1) {
            std::fprintf(stderr, "bench_client_parse: the stream dropped the connection\n");
            return 1;
        }

        // Framing alone: the same rounds walked frame by frame, nothing handled.
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frame_rounds; ++i) {
            for (size_t pos = 0; pos < round.size();) {
                wire::FrameView fv;
                if (wire::peek_frame(std::span(round).subspan(pos), 1u << 21, fv) != wire::FrameStatus::complete)
                    break;
                pos += fv.total;
                ++framed;
            }
        }
        frame_s = std::min(frame_s, seconds_since(t0) * rounds / frame_rounds);
    }
    volatile size_t framed_sink = framed;
    (void)framed_sink;

    std::vector<uint8_t> dst(round.size());
    volatile uint8_t sink = 0;
    const int copy_rounds = rounds * 50;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < copy_rounds; ++i) {
        std::memcpy(dst.data(), round.data(), round.size());
        sink = sink + dst[static_cast<size_t>(i) % dst.size()];
    }
    const double copy_s = seconds_since(t0) / 50;

    const double mb = static_cast<double>(round.size()) * rounds / 1e6;
    const double messages = static_cast<double>(frames_in_one * copies) * rounds;
    std::printf("bench_client_parse: %zu-byte rounds of %zu messages (%zu kinds of frame), %d rounds, best of %d\n",
                round.size(), frames_in_one * copies, frames_in_one, rounds, trials);
    std::printf("  parse : %8.1f MB/s  %10.0f messages/s\n", mb / parse_s, messages / parse_s);
    std::printf("  framing alone: %6.1f ns a message\n", frame_s * 1e9 / messages);
    std::printf("  full parse   : %6.1f ns a message (%.1fx framing alone)\n", parse_s * 1e9 / messages,
                parse_s / frame_s);
    std::printf("  memcpy: %8.1f MB/s\n", mb / copy_s);
    std::printf("  parse / memcpy speed ratio: 1 : %.0f\n", (mb / copy_s) / (mb / parse_s));
    return 0;
}
