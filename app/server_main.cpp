// app/server_main.cpp
// planets-server [--config FILE] [--port N] [--data DIR] [--verbose]
// The stand-in service: reads its settings, opens the database in the data folder,
// listens (port 0 picks a free port; the chosen one is printed as
// "listening on ADDRESS:PORT"), and runs one event loop until SIGINT or SIGTERM.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <asio.hpp>

#include "server/account_settings.h"
#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/remote_log.h"
#include "server/settings.h"
#include "server/storage.h"
#include "server/storage_worker.h"
#include "server/tcp_server.h"

namespace {

// How long a read on the event loop waits for a lock at most.
constexpr int kReadWaitMs = 100;

int usage(const char* why) {
    std::fprintf(stderr, "planets-server: %s\nusage: planets-server [--config FILE] [--port N] [--data DIR] [--verbose]\n",
                 why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    server::Settings settings;
    std::string config_path, port_arg, data_arg;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--config") { if (!value(config_path)) return usage("--config needs a file"); }
        else if (a == "--port") { if (!value(port_arg)) return usage("--port needs a number"); }
        else if (a == "--data") { if (!value(data_arg)) return usage("--data needs a folder"); }
        else if (a == "--verbose") verbose = true;
        else return usage("unknown argument");
    }

    if (!config_path.empty()) {
        const auto problems = server::load_settings(config_path, settings);
        for (const auto& p : problems) std::fprintf(stderr, "planets-server: %s: %s\n", config_path.c_str(), p.c_str());
        if (!problems.empty()) return 2;
    }
    if (!port_arg.empty()) {
        char* end = nullptr;
        const long p = std::strtol(port_arg.c_str(), &end, 10);
        if (end == port_arg.c_str() || *end != '\0' || p < 0 || p > 65535) return usage("--port must be 0-65535");
        settings.port = static_cast<int>(p);
    }
    if (!data_arg.empty()) settings.data_dir = data_arg;
    server::set_log_level(verbose || settings.log_level == "debug" ? server::LogLevel::debug
                          : settings.log_level == "warning"        ? server::LogLevel::warning
                                                                   : server::LogLevel::info);

    std::string settings_problem;
    server::StorageOptions options = server::storage_options_from(settings, settings_problem);
    if (!settings_problem.empty()) {
        std::fprintf(stderr, "planets-server: %s\n", settings_problem.c_str());
        return 2;
    }
    // Creates the data folder (0700) when missing.
    auto opened = server::Storage::open(settings.data_dir, options);
    if (!opened) {
        std::fprintf(stderr, "planets-server: cannot open the database in %s: %s\n", settings.data_dir.c_str(),
                     opened.error().message.c_str());
        return 1;
    }
    std::unique_ptr<server::Storage> storage = std::move(opened).value();
    if (const std::string problem = server::define_social_lists(settings, *storage); !problem.empty()) {
        std::fprintf(stderr, "planets-server: %s\n", problem.c_str());
        return 2;
    }

    // Each client holds a descriptor: take all the system allows this process.
    if (rlimit lim{}; ::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &lim);
    }

    server::Hub hub(settings, storage.get());
    server::register_all_handlers(hub);
    // Every write commits on the storage worker's own connection; the loop's connection
    // only reads, and a read never waits long for a lock (in WAL mode readers do not
    // wait for writers at all).
    if (std::string problem; !server::start_storage_worker(hub, problem)) {
        std::fprintf(stderr, "planets-server: cannot open the database in %s for writing: %s\n",
                     settings.data_dir.c_str(), problem.c_str());
        return 1;
    }
    storage->set_busy_timeout(kReadWaitMs);
    asio::io_context io;
    server::TcpServer tcp(io, hub);
    std::string error;
    if (!tcp.listen(settings.address, settings.port, error)) {
        std::fprintf(stderr, "planets-server: %s\n", error.c_str());
        return 1;
    }
    // The game's remote-log posts, when asked for: a line "remote log on ..." in the log.
    std::unique_ptr<server::RemoteLogListener> remote_log;
    if (settings.remote_log_port >= 0) {
        const std::string file =
            settings.remote_log_file.empty() ? settings.data_dir + "/remote.log" : settings.remote_log_file;
        remote_log = std::make_unique<server::RemoteLogListener>(io, file);
        if (!remote_log->listen(settings.remote_log_port, error)) {
            std::fprintf(stderr, "planets-server: %s\n", error.c_str());
            return 1;
        }
        server::log_info("remote log on 127.0.0.1:" + std::to_string(remote_log->port()) + ", lines to " + file);
    }
    std::printf("listening on %s:%u\n", settings.address.c_str(), static_cast<unsigned>(tcp.port()));
    std::fflush(stdout);

    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const asio::error_code& ec, int) {
        if (ec) return;
        server::log_info("shutting down");
        tcp.stop();
        if (remote_log) remote_log->stop();
    });
    io.run();
    return 0;
}
