// runtime/platform.cpp: clocks, random numbers and the two platform assemblies.
#include "runtime/platform.h"
#include "runtime/dialogs.h"
#include "runtime/sdl_sound.h"
#include "runtime/services.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace rt {
namespace {

// Supplies system services behind the platform interfaces and assembles them into a Platform.
// Small functions wrap the clocks, the temporary directory, file checks and random ranges. Both
// builders start from make_common, which fills in the shared parts, and then add their own link
// opener; the real one also replaces the silent sound.
class SystemClock final : public Clock {
public:
    int64_t micros() const override {
        // The steady clock does not jump when the system time is changed, so differences between
        // two readings stay meaningful.
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    int64_t unix_seconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

std::string default_temp_dir() {
    const char* t = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also guarantees that back() below has a character to
    // read.
    std::string d = t && *t ? t : "/tmp";
    if (d.back() != '/') d.push_back('/');
    return d;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The regular-file test matters because std::remove can also remove an empty directory on POSIX.
bool file_delete(const std::string& path) { return file_exists(path) && std::remove(path.c_str()) == 0; }

std::unique_ptr<Clock> make_system_clock() { return std::make_unique<SystemClock>(); }

void Random::randomize() {
    std::random_device rd;
    // random_device yields 32 bits a call, so two calls fill the 64-bit seed.
    rng_.seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

double Random::random(double n) {
    // Written as a negation so that NaN, which fails every comparison, also returns 0.
    if (!(n > 0) || !std::isfinite(n)) return 0;
    return std::uniform_real_distribution<double>(0.0, n)(rng_);
}

int64_t Random::irandom(int64_t n) {
    if (n >= 0) return std::uniform_int_distribution<int64_t>(0, n)(rng_);
    // A negative bound mirrors the range: n = -3 draws 0 to 3 and returns -3 to 0.
    return -std::uniform_int_distribution<int64_t>(0, -n)(rng_);
}

int64_t Random::irandom_range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int64_t>(a, b)(rng_);
}

double Random::random_range(double a, double b) {
    if (a > b) std::swap(a, b);
    // The distribution needs finite bounds, and an empty range has just one answer.
    if (a == b || !std::isfinite(a) || !std::isfinite(b)) return a;
    return std::uniform_real_distribution<double>(a, b)(rng_);
}

namespace {

std::unique_ptr<Platform> make_common(std::unique_ptr<Dialogs> dialogs) {
    auto p = std::make_unique<Platform>();
    p->clock = make_system_clock();
    p->dialogs = std::move(dialogs);
    p->http = std::make_unique<CurlHttp>();
    p->sockets = std::make_unique<PosixSockets>();
    Platform* pp = p.get();
    // The raw pointer stays valid when the unique_ptr is moved, since the Platform itself does not
    // move. The clock is looked up at each call, so one swapped in later is used.
    p->adverts = std::make_unique<StandinAdverts>([pp] { return pp->clock ? pp->clock->millis() : int64_t{0}; });
    p->keyboard = std::make_unique<StandinScreenKeyboard>();
    p->sound = std::make_unique<SilentSound>();
    return p;
}

} // namespace

std::unique_ptr<Platform> make_real_platform() {
    auto p = make_common(std::make_unique<ScriptedDialogs>());
    p->links = std::make_unique<SpawnLinkOpener>();
    // Real sound where the machine has an audio device; silent where it has none.
    p->sound = std::make_unique<SdlSound>();
    return p;
}

std::unique_ptr<Platform> make_headless_platform() {
    auto p = make_common(std::make_unique<ScriptedDialogs>());
    // Headless runs never start a browser.
    p->links = std::make_unique<RecordingLinkOpener>();
    return p;
}

} // namespace rt
