// runtime/sdl_sound.h
// Sound output through SDL2's audio device. There are no sound files: every sound is a
// short tune made by code (a list of notes with a waveform and an envelope), picked by
// the sound's name; an unknown name plays a short blip. Without an audio device (as on a
// build machine) nothing plays and nothing is kept.
//
// Threading: SDL calls the mixer from its audio thread; play, stop and the mixer share
// one mutex. At most `max_voices` sounds play at once; a new one beyond that replaces the
// oldest.
#pragma once

#include "runtime/platform.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class SdlSound final : public Sound {
public:
    // device: open the system's default audio device (silent when there is none);
    // manual: no device, the caller mixes (tests).
    enum class Output { device, manual };
    explicit SdlSound(Output output = Output::device, int sample_rate = 44100);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void play(std::string_view name, bool loop = false) override;
    void stop(std::string_view name) override;
    void stop_all() override;

    bool has_output() const { return output_ == Output::manual || device_ != 0; }
    // Mixes the next `frames` mono samples (-1 to 1) of what is playing into `out`,
    // replacing its contents, and moves every sound on by as much.
    void mix(float* out, int frames);
    int playing() const;

    static constexpr int max_voices = 16;

    // A note of a tune: frequency in Hz (0 is a rest) and length in seconds.
    struct Note {
        double hz, seconds;
    };
    enum class Wave { sine, square, triangle };
    struct Tune {
        std::vector<Note> notes;
        Wave wave = Wave::square;
        double volume = 0.2;
        double glide = 0;   // Hz per second added while a note sounds (a sweep)
        double length() const;
    };
    // The tune a name plays.
    static const Tune& tune_for(std::string_view name);

private:
    struct Voice {
        std::string name;
        const Tune* tune;
        bool loop;
        double t = 0;       // seconds into the tune
        double phase = 0;   // 0..1 through the current wave cycle
    };
    static void callback(void* self, uint8_t* stream, int len);

    Output output_;
    int rate_;
    uint32_t device_ = 0;
    bool audio_inited_ = false;
    mutable std::mutex mu_;
    std::vector<Voice> voices_;
};

} // namespace rt
