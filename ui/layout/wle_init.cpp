// ui/layout/wle_init.cpp
// Start-up of the layout engine: containers, global layout constants (colours, font
// markers, window texts), the property table, the ease table, and the fatal error.
#include "ui/layout/wle_init.h"

#include "ui/layout/wle_store.h"

#include <array>
#include <cmath>
#include <utility>

namespace wle {

namespace {

struct NumberConstant {
    const char* name;
    double value;
};

// Colours are 0xBBGGRR.
constexpr NumberConstant colours[] = {
    {"@c_fault_color", 0x0000FF},   {"@c_good_color", 0x008000},     {"@c_hover_color", 0x999999},
    {"@c_textbox_color", 0xFFFFFF}, {"@c_button1", 0x50B7FB},        {"@c_button2", 0x48A5E2},
    {"@c_buttonhover1", 0x90D1FC},  {"@c_buttonhover2", 0x82BCE3},   {"@c_buttondisable", 0xDDDDDD},
    {"@c_border", 0x166DA6},        {"@c_background1", 0xFDFDFD},    {"@c_background2", 0xE4E4E4},
    {"@c_selection", 0x95BDD7},     {"@c_text", 0x1B4764},           {"@c_grey_text", 0xCCCCCC},
    {"@c_scrollbar", 0x888888},
};

constexpr NumberConstant font_markers[] = {{"@f_title", -2}, {"@f_text", -3}, {"@f_small", -4}};

struct TextConstant {
    const char* name;
    const char* text;
};

constexpr TextConstant texts[] = {
    {"@txt_registration", "Registration"},
    {"@txt_username", "Username"},
    {"@txt_guest", "Guest_"},
    {"@txt_password", "Password"},
    {"@txt_repeat_password", "Repeat password"},
    {"@txt_email", "E-mail"},
    {"@txt_register", "Register"},
    {"@txt_cancel", "Cancel"},
    {"@txt_registration_complete", "Registration Complete"},
    {"@txt_you_can_now_login", "You can now login with your username and password!"},
    {"@txt_login", "Login"},
    {"@txt_tos", nullptr},  // built from the web host below
    {"@txt_achievements", "Achievements"},
    {"@txt_reached", "reached"},
    {"@txt_not_reached", "not reached"},
    {"@txt_statistics", "Statistics"},
    {"@txt_updating_game", "Updating game..."},
    {"@txt_friends", "Friends"},
    {"@txt_online", "online"},
    {"@txt_offline", "offline"},
    {"@txt_achievement_get", "Achievement get"},
};

// The CSS "ease" curve, cubic-bezier(0.25, 0.1, 0.25, 1.0): x(t) is solved for t by
// bisection (x is increasing in t for these control points), then y(t) is taken.
double bezier(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double ease_at(double x) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        if (bezier(mid, 0.25, 0.25) < x) lo = mid;
        else hi = mid;
    }
    return bezier((lo + hi) / 2, 0.1, 1.0);
}

}  // namespace

[[noreturn]] void wle_fatal(Engine& e, const std::string& message) {
    if (e.host.fatal) e.host.fatal(message);
    throw FatalError(message);
}

void wle_init(Engine& e) {
    // Every cache goes with the old tables; a walk still running over one of them
    // (wle_init called from a hook) sees the counts move. The host stays where it is:
    // the hook that called this may be one of its functions.
    const unsigned cache_epoch = e.__wincache_epoch + 1, init_epoch = e.__init_epoch + 1;
    static_cast<EngineState&>(e) = EngineState{};
    e.__wincache_epoch = cache_epoch;
    e.__init_epoch = init_epoch;

    // 1-3: focus, fonts flag, document registries, event queues (fresh above).
    e.__focus_item = none;
    e.__f_load = 1;
    e.__xwindow_error_type = 1;
    e.__handler_remap = nullptr;

    // 4: global layout constants; the window fonts are none until the first load.
    e.__constant_map = e.constant_maps.create();
    ConstantMap& globals = *e.constant_maps.get(e.__constant_map);
    for (const auto& c : colours) globals[c.name] = c.value;
    e.__f_title = e.__f_text = e.__f_small = -1;
    for (const auto& c : font_markers) globals[c.name] = c.value;
    for (const auto& t : texts) {
        globals[t.name] = t.text ? std::string(t.text)
                                 : "By using Orbline you agree to the terms of use. See " + e.host.web_host +
                                       " for more info.";
    }

    // 5.
    e.__tab_pressed = 0;
    e.__kb_when_tb = 0;
    e.__tween_factor = 1;
    e.__wincache_counter = 0;

    // 6: the service windows keep their globals themselves; they reset them here.
    if (e.host.on_init) e.host.on_init();
    e.__zoom_focus_pos = 0;

    // 7-8: element store and property table.
    e.__winstack.clear();
    e.__wincounter = 0;
    for (const auto& p : property_names) e.__hashmap.emplace(p.name, p.slot);

    // 9-10.
    e.__tb_simulate_back = 0;
    // The table's contents never change, so it is solved once per process and copied.
    static const std::array<double, 3000> table = [] {
        std::array<double, 3000> t{};
        for (int i = 0; i < 3000; ++i) t[static_cast<size_t>(i)] = ease_at((i + 1) / 3000.0);
        t[2999] = 1.0;
        return t;
    }();
    e.__bezier = table;
}

void wle_set_constant(Engine& e, const rt::Value& name, const rt::Value& value) {
    ConstantMap* globals = e.constant_maps.get(e.__constant_map);
    if (!globals) return;
    (*globals)[std::string("@").append(name.to_string())] = value;
}

double wle_ease(const Engine& e, double p) {
    double i = std::floor(p * 3000);
    if (!(i >= 0)) i = 0;
    if (i > 2999) i = 2999;
    return e.__bezier[static_cast<size_t>(i)];
}

}  // namespace wle
