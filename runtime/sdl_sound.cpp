// runtime/sdl_sound.cpp
#include "runtime/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace rt {

namespace {

using Note = SdlSound::Note;
using Tune = SdlSound::Tune;
using Wave = SdlSound::Wave;

// Whether the machine has anything to play sound through: a chosen driver, a sound server
// of the session, or a sound card. Without one the audio libraries print pages of
// complaints on opening; the game says so in one line instead.
bool sound_output_present() {
    // Being set is enough; the values are not looked at.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        // With an error code, exists() answers false for an unreadable path instead of throwing.
        std::error_code ec;
        const std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return cards && std::getline(cards, first) && !first.empty() && first.find("no soundcards") == std::string::npos;
}

// Equal-tempered pitch of a note number (69 = A4 at 440 Hz).
double pitch(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A negative note number is a rest: its pitch becomes 0, which the mixer keeps silent while time
// runs on. A beat lasts 0.18 s, so half a beat is 0.09 s.
Tune melody(std::initializer_list<std::pair<int, double>> notes, Wave wave, double volume) {
    Tune t;
    for (auto [midi, beats] : notes) t.notes.push_back({midi < 0 ? 0 : pitch(midi), beats * 0.18});
    t.wave = wave;
    t.volume = volume;
    return t;
}

const std::map<std::string, Tune, std::less<>>& tunes() {
    // Built once, on first use, and constant from then on. Voices keep pointers to these entries,
    // so the table must not change while anything plays.
    static const std::map<std::string, Tune, std::less<>> table = [] {
        std::map<std::string, Tune, std::less<>> m;
        Tune jump;
        jump.notes = {{320, 0.12}};
        // Hertz added per second into the note: over 0.12 s the pitch climbs from 320 to 320 +
        // 3600 * 0.12 = 752 Hz.
        jump.glide = 3600;   // a quick rising chirp
        jump.wave = Wave::square;
        jump.volume = 0.15;
        m["snd_jump"] = jump;
        m["snd_complete"] = melody({{72, 0.5}, {76, 0.5}, {79, 1}}, Wave::triangle, 0.25);
        // A jingle in C: eight bars that loop.
        m["snd_christmas"] = melody({{76, 1}, {76, 1}, {76, 2}, {76, 1}, {76, 1}, {76, 2}, {76, 1}, {79, 1}, {72, 1.5},
                                     {74, 0.5}, {76, 4}, {77, 1}, {77, 1}, {77, 1.5}, {77, 0.5}, {77, 1}, {76, 1},
                                     {76, 1}, {76, 1}, {79, 1}, {79, 1}, {77, 1}, {74, 1}, {72, 4}},
                                    Wave::triangle, 0.18);
        // A slow minor line, low and soft.
        m["snd_spook"] = melody({{57, 2}, {60, 2}, {64, 2}, {63, 2}, {57, 2}, {56, 4}, {-1, 2}}, Wave::sine, 0.2);
        return m;
    }();
    return table;
}

const Tune& blip() {
    static const Tune t = melody({{81, 0.4}}, Wave::square, 0.12);
    return t;
}

// Expects a phase in [0, 1), one full cycle. The triangle rises from -1 to 1 at phase 0.5, where
// both halves meet, and falls back.
double wave_value(Wave w, double phase) {
    switch (w) {
    case Wave::sine: return std::sin(phase * 6.283185307179586);
    case Wave::square: return phase < 0.5 ? 1.0 : -1.0;
    case Wave::triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    }
    return 0;
}

} // namespace

// Gives 0 for a tune without notes, which the mixer checks before it takes the first note.
double SdlSound::Tune::length() const {
    double s = 0;
    for (const Note& n : notes) s += n.seconds;
    return s;
}

const SdlSound::Tune& SdlSound::tune_for(std::string_view name) {
    const auto& m = tunes();
    auto it = m.find(name);
    // An unknown name gets the short blip rather than silence. Both results are static, so the
    // reference outlives any voice.
    return it == m.end() ? blip() : it->second;
}

SdlSound::SdlSound(Output output, int sample_rate) : output_(output), rate_(sample_rate > 0 ? sample_rate : 44100) {
    if (output_ != Output::device) return;
    if (!sound_output_present()) {
        std::fprintf(stderr, "No sound device found: the game plays without sound.\n");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // Recorded before the device is opened, so the destructor shuts the subsystem down even when
    // opening fails.
    audio_inited_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlSound::callback;
    want.userdata = this;
    // The last 0 allows no format changes: SDL converts for the hardware, and the callback can
    // count on mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    rate_ = have.freq;
    // SDL opens devices paused, so the callback first runs after the rate is settled.
    SDL_PauseAudioDevice(device_, 0);
}

SdlSound::~SdlSound() {
    // Closing comes first because it ends the callbacks, which use this object.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audio_inited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL counts bytes: 4096 of them are 1024 mono float frames.
void SdlSound::callback(void* self, uint8_t* stream, int len) {
    static_cast<SdlSound*>(self)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlSound::play(std::string_view name, bool loop) {
    if (!has_output()) return;
    std::lock_guard<std::mutex> lock(mu_);
    // New voices are appended, so the front one is the oldest; it makes room even if it loops.
    if (static_cast<int>(voices_.size()) >= max_voices) voices_.erase(voices_.begin());
    voices_.push_back(Voice{std::string(name), &tune_for(name), loop});
}

// Removes every voice started under this name, looping or not.
void SdlSound::stop(std::string_view name) {
    std::lock_guard<std::mutex> lock(mu_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.name == name; }),
                  voices_.end());
}

void SdlSound::stop_all() {
    std::lock_guard<std::mutex> lock(mu_);
    voices_.clear();
}

int SdlSound::playing() const {
    std::lock_guard<std::mutex> lock(mu_);
    return static_cast<int>(voices_.size());
}

// Runs on SDL's audio thread when a device is open, so it shares the voice list with play and stop
// under the mutex. Voices are added into the buffer, which is why it is zeroed first.
void SdlSound::mix(float* out, int frames) {
    std::fill(out, out + std::max(frames, 0), 0.0f);
    std::lock_guard<std::mutex> lock(mu_);
    const double dt = 1.0 / rate_;
    for (Voice& v : voices_) {
        const Tune& tune = *v.tune;
        const double total = tune.length();
        if (total <= 0) continue;
        for (int i = 0; i < frames; ++i) {
            if (v.t >= total) {
                if (!v.loop) break;
                // Subtracting the length, rather than resetting to 0, keeps the overshoot so a
                // loop does not drift.
                v.t -= total;
            }
            // The note sounding at t, and how far into it.
            double start = 0;
            const Note* note = &tune.notes.front();
            for (const Note& n : tune.notes) {
                note = &n;
                // In "snd_complete" at 0.1 s, the first note ends at 0.09 s, so the second is
                // chosen, 0.01 s in.
                if (v.t < start + n.seconds) break;
                start += n.seconds;
            }
            const double into = v.t - start;
            if (note->hz > 0) {
                // A short attack and release keep the notes from clicking.
                const double attack = std::min(1.0, into / 0.005);
                // The blip lasts 0.072 s: full volume from 0.005 s, fading from 0.052 s.
                const double release = std::min(1.0, (note->seconds - into) / 0.02);
                const double env = std::max(0.0, std::min(attack, release));
                out[i] += static_cast<float>(tune.volume * env * wave_value(tune.wave, v.phase));
                // The phase is accumulated instead of computed from the time, so a gliding pitch
                // bends without jumps in the wave.
                v.phase += (note->hz + tune.glide * into) * dt;
                v.phase -= std::floor(v.phase);
            }
            v.t += dt;
        }
    }
    // Looping voices stay until stopped or pushed out by newer ones.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return !v.loop && v.t >= v.tune->length(); }),
                  voices_.end());
    // Overlapping voices can sum past full scale: five peaks of 0.25 make 1.25, cut to 1.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace rt
