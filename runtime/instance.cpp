// runtime/instance.cpp: variables by name, drawing oneself and the instance's mask.
#include "runtime/instance.h"
#include "runtime/game.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {
namespace {

// The built-in number fields that are reachable by name.
struct NumField {
    const char* name;
    // A pointer to member lets one table serve both reading and writing on whichever instance is
    // at hand.
    double Instance::*member;
};
constexpr NumField kNumFields[] = {
    {"x", &Instance::x},
    {"y", &Instance::y},
    {"xprevious", &Instance::xprevious},
    {"yprevious", &Instance::yprevious},
    {"xstart", &Instance::xstart},
    {"ystart", &Instance::ystart},
    {"hspeed", &Instance::hspeed},
    {"vspeed", &Instance::vspeed},
    {"speed", &Instance::speed},
    {"direction", &Instance::direction},
    {"friction", &Instance::friction},
    {"gravity", &Instance::gravity},
    {"gravity_direction", &Instance::gravity_direction},
    {"image_index", &Instance::image_index},
    {"image_speed", &Instance::image_speed},
    {"image_xscale", &Instance::image_xscale},
    {"image_yscale", &Instance::image_yscale},
    {"image_angle", &Instance::image_angle},
    {"image_alpha", &Instance::image_alpha},
    {"depth", &Instance::depth},
};

// The result points into the constant table, so it stays valid; null means the name is not a plain
// number field.
const NumField* num_field(std::string_view name) {
    for (const auto& f : kNumFields)
        if (name == f.name) return &f;
    return nullptr;
}

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

} // namespace

bool Instance::has(std::string_view name) const {
    if (num_field(name)) return true;
    // get answers these names one by one. A name added there belongs here too, or has would deny a
    // variable that get can read.
    static constexpr std::string_view other[] = {"id", "object_index", "sprite_index", "mask_index",
                                                 "image_blend", "visible", "persistent", "solid",
                                                 "image_number"};
    for (auto o : other)
        if (o == name) return true;
    Value v;
    // The order is the same in has, get and set: built-in names, then get_own or set_own, then
    // vars. An entry in vars under an earlier name would be hidden.
    if (get_own(name, v)) return true;
    return vars.find(name) != vars.end();
}

Value Instance::get(std::string_view name) const {
    if (const NumField* f = num_field(name)) return this->*(f->member);
    if (name == "id") return static_cast<double>(id);
    if (name == "object_index") return kind;
    if (name == "sprite_index") return sprite_index;
    if (name == "mask_index") return mask_index;
    if (name == "image_blend") return color_to_number(image_blend);
    if (name == "visible") return visible;
    if (name == "persistent") return persistent;
    if (name == "solid") return solid;
    if (name == "image_number") return game ? game->sprites.frame_count(sprite_index) : 0;
    Value v;
    if (get_own(name, v)) return v;
    auto it = vars.find(name);
    // An unknown name gives a default Value and no error; has tells a missing variable from a
    // stored one.
    return it == vars.end() ? Value() : it->second;
}

void Instance::set(std::string_view name, const Value& v) {
    if (const NumField* f = num_field(name)) {
        this->*(f->member) = v.to_number();
        return;
    }
    auto as_int = [&v] {
        const double d = v.to_number();
        // Converting NaN, an infinity or a number too large for int is undefined, so those become
        // -1. Other numbers lose their fraction: 3.9 gives 3.
        return std::isfinite(d) && std::fabs(d) < 2e9 ? static_cast<int>(d) : -1;
    };
    if (name == "id" || name == "object_index" || name == "image_number") return;   // read-only
    if (name == "sprite_index") { sprite_index = as_int(); return; }
    if (name == "mask_index") { mask_index = as_int(); return; }
    if (name == "image_blend") { image_blend = color_from_number(v.to_number()); return; }
    // Numbers count as true from one half up, so 0.4 and negative numbers are false.
    if (name == "visible") { visible = v.to_number() >= 0.5; return; }
    if (name == "persistent") { persistent = v.to_number() >= 0.5; return; }
    if (name == "solid") { solid = v.to_number() >= 0.5; return; }
    if (set_own(name, v)) return;
    auto it = vars.find(name);
    if (it != vars.end()) it->second = v;
    else vars.emplace(std::string(name), v);
}

void Instance::draw_self(Canvas& c) const {
    if (sprite_index < 0) return;
    c.draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                      image_alpha);
}

bool Instance::bbox(double& left, double& top, double& right, double& bottom) const {
    if (!game) return false;
    // A negative mask_index means no mask of its own, and the sprite stands in for it.
    const SpriteId m = mask_index >= 0 ? mask_index : sprite_index;
    const SpriteInfo* s = game->sprites.get(m);
    if (!s) return false;
    // Rotation is not applied to masks; tiles and avatars are axis-aligned.
    double l = (s->bbox.left - s->xorigin) * image_xscale;
    // bbox.right is the last column inside, hence the + 1: columns 0 to 15 with origin 8 and scale
    // 1 span -8 to 8, a width of 16.
    double r = (s->bbox.right + 1 - s->xorigin) * image_xscale;
    double t = (s->bbox.top - s->yorigin) * image_yscale;
    double b = (s->bbox.bottom + 1 - s->yorigin) * image_yscale;
    // A negative scale mirrors the box and swaps its edges, so they are put back in order.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    left = x + l;
    right = x + r;
    top = y + t;
    bottom = y + b;
    // A scale of zero leaves an empty box and gives false, although the four outputs have been
    // written by then.
    return right > left && bottom > top;
}

bool Instance::mask_contains(double px, double py) const {
    double l, t, r, b;
    if (!bbox(l, t, r, b)) return false;
    if (px < l || px >= r || py < t || py >= b) return false;
    const SpriteId m = mask_index >= 0 ? mask_index : sprite_index;
    // No null check is needed, because bbox has just succeeded with the same sprite.
    const SpriteInfo* s = game->sprites.get(m);
    if (!s->precise || image_xscale == 0 || image_yscale == 0) return true;
    // This undoes the placement in the room: 6 left of x at scale 2 with origin 8 gives -3 + 8 =
    // 5. floor matters just below zero, where a plain cast would turn -0.5 into column 0 instead
    // of -1.
    const int sx = static_cast<int>(std::floor((px - x) / image_xscale + s->xorigin));
    const int sy = static_cast<int>(std::floor((py - y) / image_yscale + s->yorigin));
    return game->sprites.mask_pixel(m, wrap_frame(image_index, s->frames), sx, sy);
}

void Instance::apply_motion() {
    Instance& i = *this;
    // Whichever pair the game changed since the last frame leads; the other follows.
    if (i.speed != i.sync_speed_ || i.direction != i.sync_direction_) {
        // When both pairs were changed, speed and direction win, because they are tested first. y
        // grows downward, so the sine is negated: direction 90 at speed 4 gives vspeed -4, which
        // is upward.
        i.hspeed = i.speed * std::cos(i.direction * kDegToRad);
        i.vspeed = -i.speed * std::sin(i.direction * kDegToRad);
    } else if (i.hspeed != i.sync_hspeed_ || i.vspeed != i.sync_vspeed_) {
        i.speed = std::hypot(i.hspeed, i.vspeed);
        // At a standstill the last direction is kept, since atan2 of two zeros would reset it to
        // 0.
        if (i.hspeed != 0 || i.vspeed != 0) {
            // atan2 gives -180 to 180 degrees, and negative angles are shifted up by 360: hspeed 0
            // with vspeed 3 gives -90, stored as 270.
            double d = std::atan2(-i.vspeed, i.hspeed) / kDegToRad;
            i.direction = d < 0 ? d + 360 : d;
        }
    }
    if (i.friction != 0 && i.speed != 0) {
        // Friction pulls the speed toward zero from either sign but not past it: speed 2 with
        // friction 3 stops at 0.
        const double s = i.speed > 0 ? std::max(0.0, i.speed - i.friction) : std::min(0.0, i.speed + i.friction);
        // Scaling both components by the same factor keeps the direction: speed 5 with friction 1
        // gives 4 and a factor of 0.8. The division is sound because speed 0 was excluded above.
        const double f = s / i.speed;
        i.hspeed *= f;
        i.vspeed *= f;
        i.speed = s;
    }
    // Gravity is added after friction, so friction does not reduce this frame's pull. It changes
    // the components, and speed and direction are then worked out again from them.
    if (i.gravity != 0) {
        i.hspeed += i.gravity * std::cos(i.gravity_direction * kDegToRad);
        i.vspeed -= i.gravity * std::sin(i.gravity_direction * kDegToRad);
        i.speed = std::hypot(i.hspeed, i.vspeed);
        if (i.hspeed != 0 || i.vspeed != 0) {
            double d = std::atan2(-i.vspeed, i.hspeed) / kDegToRad;
            i.direction = d < 0 ? d + 360 : d;
        }
    }
    i.x += i.hspeed;
    i.y += i.vspeed;
    // Recorded last, after friction and gravity, so that the next call sees a difference only
    // where something else wrote to the fields. The exact comparison works because unchanged
    // fields hold the very same values.
    i.sync_speed_ = i.speed;
    i.sync_direction_ = i.direction;
    i.sync_hspeed_ = i.hspeed;
    i.sync_vspeed_ = i.vspeed;
}

} // namespace rt
