// runtime/services.cpp: link opener and the stand-ins for adverts.
#include "runtime/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace rt {

bool SpawnLinkOpener::acceptable(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;   // no blanks or control characters
    return url.size() < 4096;
}

void SpawnLinkOpener::open(const std::string& url) {
    if (!acceptable(url)) return;
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "could not open link %s\n", url.c_str());
        return;
    }
    // Reap our own children without blocking the frame; a late exit is reaped on the next open.
    children_.push_back(pid);
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        if (waitpid(*it, &status, WNOHANG) != 0) it = children_.erase(it);
        else ++it;
    }
}

void StandinAdverts::banner_show(const std::string&, double x, double y) {
    banner_x = x;
    banner_y = y;
    banner_visible_ = true;
}

void StandinAdverts::interstitial_load(const std::string&) {
    loading_ = true;
    load_at_ms_ = now_ms_();
}

bool StandinAdverts::interstitial_ready() const { return loading_ && now_ms_() - load_at_ms_ >= delay_ms_; }

void StandinAdverts::interstitial_show() {
    if (!interstitial_ready()) return;
    loading_ = false;
    ++interstitials_shown;
}

} // namespace rt
