// game/players/chat/obj_chat.h
// The chat panel of the play room: the 14-line history (newest lowest), the typed line
// while the on-screen keyboard is open for it, and a drag handle that moves the panel up
// and down. Alarm 0 (armed to 1 frame by Enter and by the HUD's chat button) opens or
// closes the keyboard; closing it sends what was typed.
#pragma once

#include "runtime/canvas.h"
#include "runtime/instance.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Game;
}

namespace game {

struct GameContext;

inline constexpr int chat_history_lines = 14;
// A history line is kept at most this many bytes (peers send up to a frame's worth).
inline constexpr std::size_t chat_line_max_bytes = 1024;

class obj_chat final : public rt::Instance {
public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int index) override;
    void on_key_pressed(int key) override;
    void on_draw(rt::Canvas&) override {}
    void on_draw_gui(rt::Canvas& c) override;

    // messages[0] is the key "1", the newest line; all start as "".
    std::array<std::string, chat_history_lines> messages{};
    double typing = 0;        // 1 while the keyboard is open for a chat line
    double dragPosX = 704;
    double dragPosY = 128;    // kept within 16..304
    double p = 0;             // vertical offset of the panel: dragPosY - 304
    double a = 0;             // 32 while typing, else 0

protected:
    bool get_own(std::string_view name, rt::Value& out) const override;
    bool set_own(std::string_view name, const rt::Value& v) override;

private:
    GameContext& ctx() const;
    // The drawn rows of messages[index], wrapped to the panel's width once per text.
    const std::vector<std::string>& rows_of(int index);
    std::array<std::string, chat_history_lines> wrapped_from_{};
    std::array<std::vector<std::string>, chat_history_lines> wrapped_{};
};

// Adds a line to the panel's history (the oldest of 14 drops out); nothing while no panel exists.
void chat_add(rt::Game& g, std::string_view text);
// A typed line: a chat line to the planet, or a command run here.
void chat_send(GameContext& ctx, const rt::Value& text);

// Registers the kind and its sprites (once per game).
void register_obj_chat(rt::Game& g);

} // namespace game
