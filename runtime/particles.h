// runtime/particles.h
// Particle systems: particle types (size, colour and alpha over life, speed,
// direction, gravity, life in frames), emitters (a line or rectangle that streams a
// number of particles every frame or bursts once) and systems that hold them. The
// game steps every system once per frame after the end step and draws each at its
// depth among the instances. Particles are plain pixels or squares of their size.
#pragma once

#include "runtime/canvas.h"
#include "runtime/color.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace rt {

struct ParticleType {
    double size_min = 1, size_max = 1;
    Color color_start = c_white, color_end = c_white;
    double alpha_start = 1, alpha_end = 1;
    double speed_min = 0, speed_max = 0;
    double direction_min = 0, direction_max = 0;   // degrees, counter-clockwise
    double gravity = 0, gravity_direction = 270;
    int life_min = 100, life_max = 100;           // frames
};

struct ParticleEmitter {
    int type = -1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // a line (or rectangle) particles start on
    bool rectangle = false;
    int stream = 0;                          // particles per frame; 0 stops the stream
};

class ParticleSystem {
public:
    explicit ParticleSystem(uint64_t seed = 1) : rng_(seed) {}
    double depth = 0;
    bool automatic_draw = true;

    int type_create(const ParticleType& t);
    ParticleType* type(int t);
    int emitter_create(const ParticleEmitter& e);
    ParticleEmitter* emitter(int e);
    void emitter_destroy(int e);          // particles already made live out their life
    void burst(int emitter, int count);
    void create(int type, double x, double y, int count);

    void step();                          // one frame: emit, move, age, remove the dead
    void draw(Canvas& c) const;
    size_t count() const { return parts_.size(); }
    void clear() { parts_.clear(); }

private:
    struct Particle {
        double x, y, hs, vs, size;
        int type, age, life;
    };
    void spawn(int type, double x, double y);
    std::vector<ParticleType> types_;
    std::vector<ParticleEmitter> emitters_;
    std::vector<bool> emitter_live_;
    std::vector<Particle> parts_;
    std::mt19937_64 rng_;
};

// The game's particle systems, by id.
class ParticleSystems {
public:
    int create(double depth = 0);
    void destroy(int id);
    bool exists(int id) const;
    ParticleSystem* get(int id);
    void step_all();
    template <class F>
    void for_each(F&& f) const {
        for (const auto& s : systems_)
            if (s) f(*s);
    }
    void clear() { systems_.clear(); }

private:
    std::vector<std::unique_ptr<ParticleSystem>> systems_;
};

} // namespace rt
