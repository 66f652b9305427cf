// runtime/particles.cpp: particle types, emitters and systems.
#include "runtime/particles.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
// Simulates and draws particles. Types and emitters are appended to lists, and their indexes serve
// as ids. Each step first lets live emitters spawn, then moves and ages the particles and drops
// those whose life is over; drawing reads the same particle list and blends colour and alpha by
// age. The container at the end keeps whole systems in slots, hands out slot numbers as ids and
// steps the systems that still exist.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
}

int ParticleSystem::type_create(const ParticleType& t) {
    types_.push_back(t);
    return static_cast<int>(types_.size()) - 1;
}
ParticleType* ParticleSystem::type(int t) {
    // Points into a growing vector, so a later type_create may invalidate it; keep the id, not the
    // pointer.
    return t >= 0 && static_cast<size_t>(t) < types_.size() ? &types_[static_cast<size_t>(t)] : nullptr;
}
int ParticleSystem::emitter_create(const ParticleEmitter& e) {
    emitters_.push_back(e);
    emitter_live_.push_back(true);
    return static_cast<int>(emitters_.size()) - 1;
}
ParticleEmitter* ParticleSystem::emitter(int e) {
    return e >= 0 && static_cast<size_t>(e) < emitters_.size() && emitter_live_[static_cast<size_t>(e)]
               ? &emitters_[static_cast<size_t>(e)]
               : nullptr;
}
void ParticleSystem::emitter_destroy(int e) {
    // Only the flag changes: the slot stays, so the ids of other emitters keep their meaning.
    if (emitter(e)) emitter_live_[static_cast<size_t>(e)] = false;
}

void ParticleSystem::spawn(int t, double x, double y) {
    const ParticleType* pt = type(t);
    if (!pt) return;
    std::uniform_real_distribution<double> u(0, 1);
    const double speed = pt->speed_min + (pt->speed_max - pt->speed_min) * u(rng_);
    const double dir = (pt->direction_min + (pt->direction_max - pt->direction_min) * u(rng_)) * kDeg;
    const double size = pt->size_min + (pt->size_max - pt->size_min) * u(rng_);
    // The + 1 under floor gives both ends an equal share: for 10 to 12, a draw of 0.99 gives 10 +
    // floor(2.97) = 12.
    const int life = pt->life_min + static_cast<int>(std::floor((pt->life_max - pt->life_min + 1) * u(rng_)));
    // Screen y grows downwards, hence the minus: speed 2 at 90 degrees gives vs = -2. A life of at
    // least 1 keeps the division in draw valid.
    parts_.push_back(Particle{x, y, speed * std::cos(dir), -speed * std::sin(dir), size, t, 0, std::max(1, life)});
}

void ParticleSystem::create(int t, double x, double y, int count) {
    for (int i = 0; i < count && i < 100000; ++i) spawn(t, x, y);
}

void ParticleSystem::burst(int e, int count) {
    const ParticleEmitter* em = emitter(e);
    if (!em) return;
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < count && i < 100000; ++i) {
        const double a = u(rng_);
        // On a line both axes share one draw, which keeps the point on the segment; a rectangle
        // needs two independent ones.
        const double b = em->rectangle ? u(rng_) : a;
        spawn(em->type, em->x1 + (em->x2 - em->x1) * a, em->y1 + (em->y2 - em->y1) * b);
    }
}

void ParticleSystem::step() {
    // Emission precedes movement, so a streamed particle moves and reaches age 1 in this same
    // step; with a life of 1 it is removed before it is ever drawn.
    for (size_t e = 0; e < emitters_.size(); ++e)
        if (emitter_live_[e] && emitters_[e].stream > 0) burst(static_cast<int>(e), emitters_[e].stream);
    for (auto& p : parts_) {
        const ParticleType& t = types_[static_cast<size_t>(p.type)];
        p.hs += t.gravity * std::cos(t.gravity_direction * kDeg);
        p.vs -= t.gravity * std::sin(t.gravity_direction * kDeg);
        p.x += p.hs;
        p.y += p.vs;
        ++p.age;
    }
    parts_.erase(std::remove_if(parts_.begin(), parts_.end(), [](const Particle& p) { return p.age >= p.life; }),
                 parts_.end());
}

void ParticleSystem::draw(Canvas& c) const {
    const Color keep_color = c.color();
    const double keep_alpha = c.alpha();
    for (const auto& p : parts_) {
        const ParticleType& t = types_[static_cast<size_t>(p.type)];
        const double f = static_cast<double>(p.age) / p.life;
        c.set_color(merge_color(t.color_start, t.color_end, f));
        c.set_alpha(t.alpha_start + (t.alpha_end - t.alpha_start) * f);
        const double s = std::max(1.0, std::round(p.size));
        // The far corner is start + size - 1: x = 10.7 with size 2.6 rounds to 3 and runs from 10
        // to 12.
        c.draw_rectangle(std::floor(p.x), std::floor(p.y), std::floor(p.x) + s - 1, std::floor(p.y) + s - 1, false);
    }
    c.set_color(keep_color);
    c.set_alpha(keep_alpha);
}

int ParticleSystems::create(double depth) {
    auto s = std::make_unique<ParticleSystem>(systems_.size() + 1);
    s->depth = depth;
    for (size_t i = 0; i < systems_.size(); ++i)
        if (!systems_[i]) {
            // The lowest empty slot is reused, so an id kept after destroy may later name a
            // different system.
            systems_[i] = std::move(s);
            return static_cast<int>(i);
        }
    systems_.push_back(std::move(s));
    return static_cast<int>(systems_.size()) - 1;
}
void ParticleSystems::destroy(int id) {
    if (exists(id)) systems_[static_cast<size_t>(id)].reset();
}
bool ParticleSystems::exists(int id) const {
    return id >= 0 && static_cast<size_t>(id) < systems_.size() && systems_[static_cast<size_t>(id)];
}
ParticleSystem* ParticleSystems::get(int id) { return exists(id) ? systems_[static_cast<size_t>(id)].get() : nullptr; }
void ParticleSystems::step_all() {
    for (auto& s : systems_)
        if (s) s->step();
}

} // namespace rt
