// tests/e2e/server_process.h
// Starts the real planets-server on a free loopback port with a fresh data folder,
// reads the port it prints, and kills it on request or at the end of the test.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

class ServerProcess {
public:
    // Starts the server; port() is 0 when it did not start.
    ServerProcess() {
        const char* bin = std::getenv("PLANETS_BIN_DIR");
        const std::string exe = std::string(bin ? bin : "bin") + "/planets-server";
        char tmpl[] = "/tmp/planets-e2e-XXXXXX";
        if (!::mkdtemp(tmpl)) return;
        data_dir_ = tmpl;
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(exe.c_str(), exe.c_str(), "--port", "0", "--data", data_dir_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* f = ::fdopen(out[0], "r");
        char line[256];
        // The first line that names the port; the pipe stays open so the server can write.
        while (f && std::fgets(line, sizeof line, f)) {
            const std::string s = line;
            const auto at = s.find("listening on ");
            if (at == std::string::npos) continue;
            const auto colon = s.rfind(':');
            if (colon != std::string::npos) port_ = std::atoi(s.c_str() + colon + 1);
            break;
        }
        out_ = f;
    }
    ~ServerProcess() {
        kill();
        if (out_) std::fclose(out_);
        std::error_code ec;
        if (!data_dir_.empty()) std::filesystem::remove_all(data_dir_, ec);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    // SIGKILL: no orderly goodbye, as when the machine of the service goes away.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    FILE* out_ = nullptr;
    std::string data_dir_;
};

} // namespace e2e
