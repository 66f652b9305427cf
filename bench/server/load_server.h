// bench/server/load_server.h
// The planets server of the load benchmark in a child process of its own, so that its
// processor time and resident size are read from /proc apart from the load generator's:
// a scratch database, every handler, the listener on a free loopback port (sent back
// through a pipe), and the event loop until SIGTERM. The child runs this program again
// (serve_if_asked in main), so none of the generator's memory counts as the server's.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <cstdlib>

#include <asio.hpp>

#include "server/handlers.h"
#include "server/hub.h"
#include "server/log.h"
#include "server/settings.h"
#include "server/tcp_server.h"
#include "tests/support/scratch_storage.h"

namespace load_bench {

// What /proc says of a process: processor time (user + system) and resident size.
struct ProcessFigures {
    double cpu_s = 0;
    double rss_kib = 0;
};

inline ProcessFigures read_process(pid_t pid) {
    ProcessFigures f;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close != std::string::npos) {
        std::istringstream rest(all.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stod(field);
            if (i == 15) stime = std::stod(field);
        }
        f.cpu_s = (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) f.rss_kib = std::stod(line.substr(6));
    return f;
}

class ServerProcess {
public:
    // Starts the server; port() is 0 when it did not start.
    ServerProcess() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execl("/proc/self/exe", "bench_load", kServeArgument, fd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ > 0 && ::read(fds[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        ::close(fds[0]);
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    uint16_t port() const { return port_; }
    pid_t pid() const { return pid_; }
    ProcessFigures figures() const { return read_process(pid_); }

    static constexpr const char* kServeArgument = "--serve";

    // In main, first: runs the server when this process is the child; -1 otherwise.
    static int serve_if_asked(int argc, char** argv) {
        if (argc != 3 || std::string_view(argv[1]) != kServeArgument) return -1;
        return run(server::Settings{}, std::atoi(argv[2]));
    }

private:
    static int run(server::Settings settings, int report_fd) {
        server::set_log_level(server::LogLevel::warning);
        settings.port = 0;
        if (const char* threads = std::getenv("LOAD_IO_THREADS")) settings.io_threads = std::atoi(threads);
        test_support::ScratchStorage db("bench-load", settings, false);
        if (!db.storage) {
            std::fprintf(stderr, "cannot open the database: %s\n", db.error.c_str());
            return 1;
        }
        server::Hub hub(settings, db.storage.get());
        asio::io_context io;
        server::TcpServer tcp(io, hub);
        server::register_all_handlers(hub);
        std::string error;
        if (!tcp.listen("127.0.0.1", 0, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        asio::signal_set stop(io, SIGTERM);
        stop.async_wait([&](const asio::error_code&, int) {
            tcp.stop();
            io.stop();
        });
        const uint16_t port = tcp.port();
        if (::write(report_fd, &port, sizeof port) != sizeof port) return 1;
        ::close(report_fd);
        io.run();
        return 0;
    }

    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

} // namespace load_bench
