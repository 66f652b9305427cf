// tests/support/e2e_server.h
// The real planets-server as a child process for end-to-end tests: a settings file
// written from a text, a data folder that survives restarts (so a test can kill the
// server and start it again on the same database), the port it prints, and its log
// (standard error) in a file the test can read, with the remote-log listener's port read
// from it; `split` cuts a log into lines and a line into fields.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

namespace e2e_support {

class Server {
public:
    // config: the text of the settings file ("" for none). The server starts at once;
    // port() is 0 when it did not. max_open_files > 0 lowers the child's descriptor limit.
    explicit Server(std::string config = {}, int max_open_files = 0)
        : config_(std::move(config)), max_open_files_(max_open_files) {
        if (make_root()) start();
    }
    // The data folder elsewhere (a file system the test mounted); it is left in place.
    Server(std::string config, std::filesystem::path data) : config_(std::move(config)), data_(std::move(data)) {
        if (make_root()) start();
    }
    ~Server() {
        kill();
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }
    std::filesystem::path data_dir() const { return data_.empty() ? root_ / "data" : data_; }
    std::filesystem::path log_path() const { return root_ / "server.log"; }

    // Starts the server on the data folder (after kill(), on the same database).
    bool start() {
        if (pid_ > 0 || root_.empty()) return false;
        port_ = 0;
        const char* bin = std::getenv("PLANETS_BIN_DIR");
        const std::string exe = std::string(bin ? bin : PLANETS_BIN_DIR_DEFAULT) + "/planets-server";
        const std::string data = data_dir().string(), log = log_path().string(), ini = (root_ / "server.ini").string();
        int out[2];
        if (::pipe(out) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (max_open_files_ > 0) {
                const rlimit lim{static_cast<rlim_t>(max_open_files_), static_cast<rlim_t>(max_open_files_)};
                ::setrlimit(RLIMIT_NOFILE, &lim);
            }
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            if (config_.empty())
                ::execl(exe.c_str(), exe.c_str(), "--port", "0", "--data", data.c_str(), static_cast<char*>(nullptr));
            else
                ::execl(exe.c_str(), exe.c_str(), "--config", ini.c_str(), "--port", "0", "--data", data.c_str(),
                        static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* f = ::fdopen(out[0], "r");
        char line[256];
        while (f && std::fgets(line, sizeof line, f)) {
            const std::string s = line;
            if (s.find("listening on ") == std::string::npos) continue;
            const auto colon = s.rfind(':');
            if (colon != std::string::npos) port_ = std::atoi(s.c_str() + colon + 1);
            break;
        }
        if (f) std::fclose(f);   // the server writes nothing more on standard output
        if (port_ == 0) kill();
        return port_ > 0;
    }
    // SIGKILL: no orderly goodbye, as when the machine of the service goes away.
    void kill() { end(SIGKILL); }
    // SIGTERM: the server shuts down in order.
    void stop() { end(SIGTERM); }
    // SIGTERM, then the exit status (128 + signal when a signal ended it), or -1 when it
    // had not ended 20 s later (it is then killed when the Server goes).
    int terminate() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 2000; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(10'000);
        }
        return -1;
    }

    std::string log_text() const { return read_file(log_path()); }
    // The remote-log listener's port, from the log line "remote log on 127.0.0.1:PORT, ...";
    // 0 when the listener is off.
    int remote_log_port() const {
        const std::string log = log_text();
        const std::string mark = "remote log on 127.0.0.1:";
        const auto at = log.find(mark);
        return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + mark.size());
    }

    static std::string read_file(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    bool make_root() {
        char tmpl[] = "/tmp/planets-e2e-XXXXXX";
        if (!::mkdtemp(tmpl)) return false;
        root_ = tmpl;
        if (!config_.empty()) std::ofstream(root_ / "server.ini") << config_;
        return true;
    }
    void end(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    std::string config_;
    int max_open_files_ = 0;
    std::filesystem::path data_;
    std::filesystem::path root_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The pieces of a text between separators (the lines of a log, the fields of a line); an
// empty last piece is dropped.
inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (const char c : text) {
        if (c == sep) out.push_back(std::exchange(cur, {}));
        else cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

} // namespace e2e_support
