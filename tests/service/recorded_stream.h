// tests/service/recorded_stream.h
// A recorded stream of service messages covering the whole incoming catalogue, as
// the service writes them (definitions before their use). Shared by the client tests,
// the parse benchmark and the fuzz seeds.
#pragma once

#include "wire/buffer.h"
#include "wire/frame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbtest {

// Builds the stream by appending one framed message after another to a single byte vector. The
// order is part of the data, since later messages refer to numbers and names that earlier ones
// introduced. Passing false leaves out the closing 255 message.
inline std::vector<uint8_t> recorded_stream(bool with_logout = true) {
    std::vector<uint8_t> out;
    // The body goes into a writer of its own first, because the frame header carries the size and
    // so needs the finished body. Passing nullptr gives a frame with an empty body.
    auto msg = [&](uint8_t id, const std::function<void(wire::Writer&)>& body) {
        wire::Writer b;
        if (body) body(b);
        wire::Writer f;
        wire::write_frame(f, id, b.span());
        out.insert(out.end(), f.data().begin(), f.data().end());
    };
    // Shared by messages 4 and 62, which put a different number in front of the same eleven bytes:
    // two s32 values and three single bytes.
    auto full4d = [](wire::Writer& b) {   // x 100, y 200, speed 3, direction 90
        b.s32(100);
        b.s32(200);
        b.u8(0x8F);
        b.u8(0x03);
        b.u8(0xDE);
    };
    // The connection tests use this same empty frame as the service's acceptance, so it comes
    // before everything else.
    msg(1, nullptr);
    msg(56, [](auto& b) { b.s32(1000); });
    msg(25, [](auto& b) { b.u16(2000); b.u16(1000); });
    msg(35, [](auto& b) { b.s32(4000000); b.s32(250000); b.u32(3); });
    msg(140, [](auto& b) { b.u8(2); b.player_id(7); });
    msg(140, [](auto& b) { b.u8(3); b.player_id(9); });
    msg(24, [](auto& b) { b.player_id(5); });
    msg(131, [](auto& b) { b.string("TL_me"); });
    msg(49, [](auto& b) { b.u8(1); });
    msg(50, nullptr);
    // The second byte is the player number that later messages use: 2 for Alice, 3 for Bob. The
    // first byte decides what follows: with 2 or 0 a name comes next, with 3 or 1, near the end of
    // the stream, nothing does.
    msg(5, [](auto& b) { b.u8(2); b.u8(2); b.string("Alice"); });
    msg(5, [](auto& b) { b.u8(0); b.u8(3); b.string("Bob"); });
    msg(133, [](auto& b) { b.u8(2); b.string("score"); b.u8(0x02); });
    // Three shapes of message 3, told apart by its second byte: 2 is followed by two raw bytes, 1
    // by a name and a double, 0 by two strings.
    msg(3, [](auto& b) { b.u8(2); b.u8(2); b.u8(0x10); b.u8(0x00); });
    msg(3, [](auto& b) { b.u8(3); b.u8(1); b.string("x"); b.f64(55); });
    msg(3, [](auto& b) { b.u8(2); b.u8(0); b.string("image_index"); b.string("3"); });
    msg(4, [&](auto& b) { b.u8(2); full4d(b); });
    // The id is written as a sum and comes to 244; the next one comes to 250. Both still fit the
    // single id byte.
    msg(190 + 52 + 2, [](auto& b) { b.u8(3); b.u8(100); b.u8(200); b.u8(0x4B); });
    msg(190 + 48 + 12, [](auto& b) { b.u8(2); });
    msg(6, [](auto& b) { b.u8(0); b.string("motd"); b.string("hi"); });
    // This ties number 9 to the name "count", so the message 6 after it can send the 9 alone.
    // Swapping the two would leave that 9 undefined.
    msg(134, [](auto& b) { b.u8(9); b.string("count"); b.u8(0xC5); });
    msg(6, [](auto& b) { b.u8(9); });
    // The leading byte gives the kind of the value: 1 goes with a double, 0 with a string.
    msg(14, [](auto& b) { b.u8(1); b.string("planet_bdb_index>earth"); b.f64(3); });
    msg(14, [](auto& b) { b.u8(0); b.string("qk5m3tzv9pbxn4c>x"); b.string("1"); });
    msg(12, [](auto& b) { b.u8(0); b.string("status>level"); b.string("7"); });
    // The same key comes a second time with another value, so a reader meets both a new key and
    // one it already holds.
    msg(12, [](auto& b) { b.u8(0); b.string("status>level"); b.string("8"); });
    // No earlier message sets this key, whereas the message 18 after it names one that message 14
    // did set.
    msg(17, [](auto& b) { b.string("status>none"); });
    msg(18, [](auto& b) { b.string("qk5m3tzv9pbxn4c>x"); });
    msg(10, [](auto& b) { b.u8(2); b.s32(255); b.string("hello"); });
    msg(22, [](auto& b) { b.u8(3); b.u8(7); b.u8(2); b.u8(0xC5); b.u8(0x7B); b.chars("abc"); });
    msg(40, [](auto& b) { b.u32(11); b.string("First steps"); b.string("first"); });
    msg(41, [](auto& b) { b.u32(11); });
    // Id 99 was never defined, unlike 11, so this exercises the path for an unknown id. The 43 for
    // id 5 and the 55 for id 32 do the same for their own tables.
    msg(41, [](auto& b) { b.u32(99); });
    msg(42, [](auto& b) { b.u32(1); b.string("Best"); });
    // Id 1 is announced again under another name while it already exists.
    msg(42, [](auto& b) { b.u32(1); b.string("Again"); });
    msg(43, [](auto& b) { b.u32(1); b.string("ann"); b.f64(10); });
    msg(44, [](auto& b) { b.u32(1); });
    msg(43, [](auto& b) { b.u32(1); b.string("bea"); b.f64(12.5); });
    msg(43, [](auto& b) { b.u32(5); b.string("nobody"); b.f64(1); });
    msg(46, [](auto& b) { b.u32(21); b.string("Carl"); });
    msg(47, [](auto& b) { b.u32(21); b.string("Carl"); });
    msg(48, [](auto& b) { b.u32(21); b.string("Carl"); });
    msg(47, [](auto& b) { b.u32(21); b.string("Carl"); });
    msg(54, [](auto& b) { b.u32(31); b.string("Blocks broken"); b.string("broken"); });
    msg(55, [](auto& b) { b.u32(31); b.f64(42); });
    msg(55, [](auto& b) { b.u32(32); b.f64(1); });
    msg(51, [](auto& b) { b.u8(2); b.u8(3); });
    msg(53, [](auto& b) { b.u8(2); });
    msg(7, [](auto& b) { b.u8(1); b.f32(30); });
    msg(7, [](auto& b) { b.u8(12); b.f32(30); });
    msg(19, nullptr);
    msg(90, [](auto& b) { b.s32(60); });
    msg(29, [](auto& b) {   // full sync: sender 7, number 7, joint u16 300, one variable
        b.u8(2); b.u16(7); b.u8(0xD1); b.u8(3); b.u16(300); b.u8(0x08); b.u8(1); b.string("hp"); b.f64(10);
    });
    msg(8, [](auto& b) { b.u8(3); b.u16(8); b.u8(0x00); b.u8(4); b.u8(10); b.u8(20); b.u8(0x08); });
    msg(26, [](auto& b) { b.u8(3); b.u8(0x0C); b.s32(300); b.u8(10); b.u8(20); b.u8(0x1F); b.u8(0x40); b.u8(0x00); });
    // Number 7 was introduced by message 29, and the 99 in the next message was not.
    msg(61, [](auto& b) { b.u16(7); b.u8(0); b.string("state"); b.string("on"); });
    msg(61, [](auto& b) { b.u16(99); b.u8(0); b.string("state"); b.string("off"); });
    msg(62, [&](auto& b) { b.u16(7); full4d(b); });
    msg(63, [](auto& b) { b.u16(7); b.u8(3); });
    msg(9, [](auto& b) { b.u16(7); });
    // A repeat on purpose: the second 9 for number 7 arrives when the first has already been
    // handled.
    msg(9, [](auto& b) { b.u16(7); });
    msg(92, [](auto& b) { b.u16(12); });
    // The leading 2 counts the records, each made of a u32, two bytes and a string.
    msg(94, [](auto& b) {
        b.u8(2);
        b.u32(12); b.u8(1); b.u8(2); b.string("earth");
        b.u32(13); b.u8(0); b.u8(1); b.string("<Menu>");
    });
    msg(75, [](auto& b) { b.s32(3); b.s32(4); b.chars("ABCD"); });
    msg(76, [](auto& b) { b.s32(3); b.u8(1); });
    msg(100, [](auto& b) { b.u8(10); });
    msg(101, [](auto& b) { b.u8(10); });
    msg(132, [](auto& b) { b.u32(276); b.string("DE"); b.string("Germany"); b.string("de"); });
    msg(65, nullptr);
    msg(66, nullptr);
    msg(20, [](auto& b) { b.u8(1); });
    msg(21, [](auto& b) { b.s32(1); b.u8(0); });
    msg(21, [](auto& b) { b.s32(1); b.u8(9); });
    msg(80, [](auto& b) { b.s32(1); });
    msg(81, nullptr);
    msg(82, nullptr);
    msg(83, nullptr);
    msg(84, [](auto& b) { b.s32(2); });
    msg(85, nullptr);
    msg(144, [](auto& b) { b.s32(9); });
    msg(145, [](auto& b) { b.string("tok"); });
    msg(45, [](auto& b) { b.u8(1); });
    msg(58, [](auto& b) { b.u8(1); });
    msg(52, [](auto& b) { b.u8(1); });
    msg(23, [](auto& b) { b.string("bob"); b.s32(1); });
    msg(97, [](auto& b) { b.u32(1); b.u32(2); });
    msg(60, [](auto& b) { b.chars("anything"); });
    msg(98, [](auto& b) { b.chars("anything"); });
    // The frame's size lets a reader step over a body it cannot interpret and find the next
    // message intact.
    msg(150, [](auto& b) { b.chars("unknown"); });
    msg(16, [](auto& b) { b.string("oops"); });
    msg(2, [](auto& b) { b.u8(0); b.u8(3); });
    msg(2, [](auto& b) { b.u8(2); b.cstring("save"); });
    msg(2, [](auto& b) { b.u8(1); });
    msg(5, [](auto& b) { b.u8(3); b.u8(3); });
    msg(5, [](auto& b) { b.u8(1); b.u8(3); });
    msg(91, nullptr);
    msg(5, [](auto& b) { b.u8(0); b.u8(2); b.string("Alice"); });
    // Goes last, so that no message is left behind the logout.
    if (with_logout) msg(255, [](auto& b) { b.u8(3); b.string("bye"); });
    return out;
}

} // namespace orbtest
