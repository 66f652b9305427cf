// game/players/setup/game_setup.cpp
// Registers the game with a runtime game: its context, the start-up object, the rooms
// in their order with their creation code, and the scripts the service client calls.
#include "game/players/setup/game_setup.h"

#include "game/items/inventory_store.h"
#include "game/items/item_catalogue.h"
#include "game/items/item_fonts.h"
#include "game/items/obj_fuse_room.h"
#include "game/items/obj_inventory.h"
#include "game/items/obj_quest_boards.h"
#include "game/items/obj_shop.h"
#include "game/items/safe_ini_player.h"
#include "game/planets/planet_context.h"
#include "game/players/core/draw_helpers.h"
#include "game/players/social/friends.h"
#include "game/players/core/game_fonts.h"
#include "game/players/core/game_context.h"
#include "game/players/login/login_screen.h"
#include "game/players/menus/menu_room.h"
#include "game/players/chat/obj_chat.h"
#include "game/players/hud/obj_gui.h"
#include "game/players/core/rlog.h"
#include "game/players/menus/side_rooms.h"
#include "game/players/core/obj_server.h"
#include "game/players/social/obj_trade.h"
#include "game/players/chat/on_p2p.h"
#include "game/players/core/orb_player_store.h"
#include "game/players/setup/planet_hooks.h"
#include "game/players/avatars/player_drawing.h"
#include "game/players/setup/player_kinds.h"
#include "runtime/platform.h"
#include "service/orb_accounts.h"
#include "service/orb_others.h"
#include "service/windows/windows_attach.h"

namespace game {

namespace {

static_assert(item_fonts::name_labels == fnt_name && item_fonts::shop == fnt_shop && item_fonts::big == fnt_big,
              "the item rooms draw in the game's font set");

int add_room(rt::Game& g, const char* name, std::function<void(rt::Game&)> creation = {},
             std::vector<rt::RoomInfo::Placement> instances = {}, std::function<void(rt::RoomInfo&)> shape = {}) {
    rt::RoomInfo r;
    r.name = name;
    if (shape) shape(r);
    r.instances = std::move(instances);
    r.background = rt::make_color_rgb(24, 28, 48);
    r.creation_code = std::move(creation);
    return g.rooms.add(std::move(r));
}

// The play room's instances and, on top, the chat panel.
std::vector<rt::RoomInfo::Placement> with_chat_panel(const rt::Game& g, std::vector<rt::RoomInfo::Placement> in) {
    in.push_back({g.kinds.find("obj_chat"), 0, 0});
    return in;
}

// A menu room's own instances under the notification toast, and the row of room buttons.
std::vector<rt::RoomInfo::Placement> with_notification(const rt::Game& g, std::vector<rt::RoomInfo::Placement> in) {
    in.insert(in.begin(), {g.kinds.find("obj_notification"), 0, 0});
    return in;
}
std::vector<rt::RoomInfo::Placement> with_room_buttons(const rt::Game& g, std::vector<rt::RoomInfo::Placement> in) {
    for (const auto& b : room_button_instances(g)) in.push_back(b);
    return with_notification(g, std::move(in));
}

void add_rooms(rt::Game& g, GameContext& c) {
    GameContext* ctx = &c;
    // obj_server stands in the first room.
    c.rm_start = add_room(
        g, "rm_start", [ctx](rt::Game&) { ctx->globals.amount = 0; }, {{obj_server_index, 0, 0}});
    c.rm_login = add_room(g, "rm_login", [ctx](rt::Game&) {
        GameGlobals& v = ctx->globals;
        v.allowed = 1;
        v.currentworld = "";
        v.noclip = 0;
        v.build = 1;
        v.shoes = 1;
        v.gems = "";
        v.invis = 0;
    }, login_room_instances(g));
    c.rm_menu = add_room(g, "rm_menu", [ctx](rt::Game&) {
        ctx->globals.tag = "reenable";
        ctx->globals.next = 0;
    }, menu_room_instances(g));
    c.rm_play = add_room(g, "rm_play", [ctx](rt::Game&) {
        GameGlobals& v = ctx->globals;
        v.pvp = 0;
        v.next = 0;
        auto it = ctx->orb.__ini_player.find("status>level");
        v.level = rt::base64_encode(it == ctx->orb.__ini_player.end() ? std::string() : it->second.to_string());
    }, with_chat_panel(g, play_room_instances(g)), play_room_shape);
    c.planets.rm_menu = c.rm_menu;
    c.planets.rm_play = c.rm_play;
    c.rm_fuse = add_room(g, "rm_fuse", {}, with_room_buttons(g, fuse_room_instances(g)));
    c.rm_info = add_room(g, "rm_info", {}, with_room_buttons(g, info_room_instances(g, quest_board_instances(g))));
    c.rm_friends = add_room(g, "rm_friends", {}, with_room_buttons(g, friends_room_instances(g)));
    c.rm_shop = add_room(g, "rm_shop", {}, with_room_buttons(g, shop_room_instances(g)));
    c.rm_shop_blasts = add_room(g, "rm_shop_blasts", {}, with_notification(g, shop_blasts_instances(g)));
    c.rm_shop_pets = add_room(g, "rm_shop_pets", {}, with_notification(g, shop_pets_instances(g)));
}

void add_scripts(GameContext& c) {
    GameContext* ctx = &c;
    c.on_disconnect_script = c.orb.scripts.add("on_disconnect", [ctx](const service::ScriptCall& call) {
        on_disconnect(*ctx, call.args.empty() ? std::string() : call.args[0].to_string());
        return rt::Value(0.0);
    });
    c.on_p2p_script = c.orb.scripts.add("on_p2p", [ctx](const service::ScriptCall& call) {
        static const std::vector<rt::Value> none;
        const double kind = call.args.size() > 0 ? call.args[0].to_number() : 0;
        const double rights = call.args.size() > 2 ? call.args[2].to_number() : 0;
        const std::vector<rt::Value>& values = call.list ? *call.list : none;
        on_p2p(*ctx, static_cast<int>(kind), call.sender, rights, values);
        if (ctx->hooks.on_p2p) ctx->hooks.on_p2p(kind, static_cast<double>(call.sender), values);
        return rt::Value(0.0);
    });
}

// The items layer's state: the service client's player store under the inventory, and the
// calls it makes up into this layer, looked up when they run (the chat joins later).
void add_items(rt::Game& g, GameContext& c) {
    bind_player_store(c.items, std::make_unique<OrbPlayerStore>(c.orb));
    GameContext* ctx = &c;
    c.items.hooks.chat_add = [ctx](const std::string& line) {
        if (ctx->hooks.add_chat_line) ctx->hooks.add_chat_line(line);
    };
    // A new kind that finds no free slot is refused with a notification (an exchange whose
    // gift has no room, a reward, a purchase), rather than dropped without a word.
    c.items.inventory.hooks.inventory_full = [ctx](const std::string& key) {
        if (ctx->hooks.notify) ctx->hooks.notify(inventory_full_text(key));
    };
    // The game's medium font and cover plate, looked up when drawn (the sprites come later).
    c.items.hooks.draw_text_cover = [&g](rt::Canvas& canvas, double x, double y, std::string_view text) {
        const DrawAssets assets = player_draw_assets(g);
        DrawContext dc{canvas, g.text_metrics(), assets};
        draw_text_cover(dc, x, y, text);
    };
    // The economy's calls: notifications, the purchase log line, and the two in-memory
    // copies of the gem balance (Base64 of its stored text) kept in step with the store.
    c.items.hooks.notify = [ctx](const std::string& text) {
        if (ctx->hooks.notify) ctx->hooks.notify(text);
    };
    c.items.hooks.rlog = [ctx](std::string_view log, std::string_view user, std::string_view data) {
        rlog_log(*ctx, log, user, data);
    };
    c.items.hooks.self_name = [ctx] { return service::orb_self_name(ctx->orb); };
    c.items.hooks.gems_changed = [ctx, &g](double, double) {
        const std::string copy =
            rt::base64_encode(safe_ini_player_read_string(*ctx->items.player_store, "status", "gems"));
        ctx->globals.gems = copy;
        if (auto* gui = dynamic_cast<obj_gui*>(g.instance_first(g.kinds.find("obj_gui")))) gui->gems = copy;
    };
    c.items.hooks.hud_covers = [&g](double x, double y) { return hud_covers(g, x, y); };
    // /modset and /give add to the inventory; a key the game does not know adds nothing.
    c.social.hooks.inventory_add = [ctx](const std::string& key, double n) {
        if (!item_known(key) || !ctx->items.inventory.store) return;
        const rt::Value k(key);
        inventory_item_add(ctx->items.inventory, k, n);
    };
    register_obj_inventory(g);
    register_fuse_room(g);
    register_quest_boards(g);
    register_shop(g);
}

// "a, b ,c" -> {"a", "b", "c"}; empty names are skipped.
std::vector<std::string> split_names(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        size_t a = list.find_first_not_of(" \t", start), b = list.find_last_not_of(" \t", end == 0 ? 0 : end - 1);
        if (a != std::string::npos && a < end && b != std::string::npos && b >= a) out.push_back(list.substr(a, b - a + 1));
        start = end + 1;
    }
    return out;
}

// The host name of a web-site address: "https://planets.example/help" -> "planets.example".
std::string website_host(std::string_view address) {
    if (const size_t scheme = address.find("://"); scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    return std::string(address.substr(0, address.find('/')));
}

void read_game_settings(GameSettings& s, const rt::IniFile& ini) {
    s.community_link = ini.read_string("game", "community_link", s.community_link);
    s.log_endpoint_host = ini.read_string("game", "log_endpoint_host", s.log_endpoint_host);
    s.banner_unit_id = ini.read_string("game", "banner_unit_id", s.banner_unit_id);
    s.interstitial_unit_id = ini.read_string("game", "interstitial_unit_id", s.interstitial_unit_id);
    s.ad_app_id = ini.read_string("game", "ad_app_id", s.ad_app_id);
    s.privileged_moderators = split_names(ini.read_string("game", "privileged_moderators", ""));
    s.privileged_owners = split_names(ini.read_string("game", "privileged_owners", ""));
}

} // namespace

void register_game(rt::Game& g, const GameOptions& options) {
    GameContext& ctx = make_context(g);
    ctx.options = options;
    service::OrbConfig& cfg = ctx.orb.config;
    g.platform().save_dir = options.save_dir;
    // settings.ini in the save folder: [service] host, port, the web site and what must match
    // the server (salt1, salt2, game_id, constant1-4); [game] the links and advert units. A missing file or key keeps
    // the defaults, which match the server's. The command line wins over the file.
    {
        rt::IniFile settings_file;
        if (settings_file.open(options.save_dir + "/settings.ini")) {
            service::orb_config_read(cfg, settings_file);
            read_game_settings(ctx.settings, settings_file);
        }
    }
    // The windows take the client's hooks before the driver's orb_init runs wle_init.
    service::windows::windows_attach(ctx.orb, ctx.windows);
    ctx.windows.engine.host.web_host = website_host(cfg.website);
    if (!options.server_host.empty()) cfg.host_forms = {options.server_host, "", "", ""};
    if (options.server_port > 0) {
        cfg.port = options.server_port;
        cfg.fallback_port = 0;
    }

    rt::KindInfo server;
    server.index = obj_server_index;
    server.name = "obj_server";
    server.persistent = true;
    server.make = [] { return std::make_unique<obj_server>(); };
    g.kinds.add(std::move(server));

    add_scripts(ctx);
    add_items(g, ctx);
    register_login_screen(g, ctx);
    register_planets(g, ctx.planets);
    bind_planet_hooks(ctx);
    register_menu_room(g, ctx);
    register_side_rooms(g, ctx);
    bind_friend_hooks(ctx);
    register_players(g);
    register_obj_trade(g);
    register_obj_chat(g);
    if (!ctx.hooks.add_chat_line) ctx.hooks.add_chat_line = [&g](const std::string& text) { chat_add(g, text); };
    add_rooms(g, ctx);
    // Every room where the hand's item matters or the room buttons show holds a drawer.
    place_inventory_drawer(g, {ctx.rm_menu, ctx.rm_play, ctx.rm_fuse, ctx.rm_info, ctx.rm_friends, ctx.rm_shop,
                               ctx.rm_shop_blasts, ctx.rm_shop_pets});
}

} // namespace game
