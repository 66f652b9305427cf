// The game's entry point: a window for players, or a headless run for tests, CI and
// screenshots (see runtime/app_runner.h for the options and the scripted-input format).
#include "game/players/setup/game_setup.h"
#include "runtime/app_runner.h"
#include "runtime/platform.h"

#include <cstdio>

int main(int argc, char** argv) {
    rt::AppOptions options;
    std::string message;
    if (!rt::parse_app_options(argc, argv, options, message)) {
        const bool help = message == rt::app_usage();
        std::fputs(message.c_str(), help ? stdout : stderr);
        return help ? 0 : 2;
    }
    rt::Game g;
    g.set_platform(options.headless ? rt::make_headless_platform() : rt::make_real_platform());
    g.platform().save_dir = options.save_dir;
    g.platform().parameters = options.parameters;

    game::GameOptions go;
    go.server_host = options.server_host;
    go.server_port = options.server_port;
    go.save_dir = options.save_dir;
    go.headless = options.headless;
    game::register_game(g, go);
    return rt::run_app(g, options);
}
