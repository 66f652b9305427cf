// service/orb_records.cpp
// The typed other-player and synced-instance records (see orb_records.h).
#include "service/orb_records.h"

#include <algorithm>
#include <stdexcept>

namespace service {

namespace {
// Holds what other players and synced instances last published and lists it under prefixed text
// keys. A published name is tried against the shown motion first; a player's record then tries a
// fixed slot and last a map, an instance's record its list of variables. The player table goes
// through an id index to dense rows, where a leave marks a row and a squeeze later closes the
// gaps. Rows, index nodes and slot values are recycled, so a reused row must pass through reset().
// A pointer to a row may dangle or show another player after an add, an erase or a squeeze.
constexpr std::array<std::string_view, static_cast<size_t>(OtherSlot::count)> kSlotNames = {
    "room",         "name",         "sprite_index", "image_index", "image_speed",
    "image_xscale", "image_yscale", "image_alpha",  "image_angle", "image_blend",
};

std::string key(char prefix, std::string_view name) {
    std::string k(1, prefix);
    k.append(name);
    return k;
}
} // namespace

// The cast is sound because the other overload only picks an address and writes nothing.
const double* OrbMotion::shown(std::string_view name) const { return const_cast<OrbMotion*>(this)->shown(name); }

double* OrbMotion::shown(std::string_view name) {
    if (name == "x") return &x;
    if (name == "y") return &y;
    if (name == "speed") return &speed;
    if (name == "direction") return &direction;
    return nullptr;
}

void OrbMotion::add_entries(std::map<std::string, rt::Value>& out) const {
    const std::pair<const char*, double> fields[] = {
        {"*x", x},
        {"*y", y},
        {"*speed", speed},
        {"*direction", direction},
        {"#x", to_x},
        {"#y", to_y},
        {"#speed", to_speed},
        {"#direction", to_direction},
        {"#last-xto", last_xto},
        {"#last-yto", last_yto},
        {"#last-x", last_x},
        {"#last-y", last_y},
        {"#last-speed", last_speed},
        {"#last-direction", last_direction},
        {"#delay", delay},
        {"#speedCorrection", speed_correction},
        {"#speedUp", speed_up},
        {"#smoothSpeed", smooth_speed},
        {"#sharpTurn", sharp_turn},
        {"#tickstart", tickstart},
        {"#tickend", tickend},
    };
    for (const auto& [k, v] : fields) out[k] = v;
}

OtherSlot other_slot_of(std::string_view name) {
    // The index found is cast straight to the enum, so kSlotNames must keep the order of
    // OtherSlot: "image_index" is found at 3, which is OtherSlot::image_index.
    for (size_t i = 0; i < kSlotNames.size(); ++i)
        if (kSlotNames[i] == name) return static_cast<OtherSlot>(i);
    return OtherSlot::count;
}

// The four motion names always have an answer, 0 before anything arrived; a slot or map name
// answers nothing until it is published.
std::optional<rt::Value> OrbOtherPlayer::published(std::string_view variable) const {
    if (const double* d = motion.shown(variable)) return rt::Value(*d);
    const OtherSlot s = other_slot_of(variable);
    if (s != OtherSlot::count) {
        const rt::Value* v = slot(s);
        return v ? std::optional<rt::Value>(*v) : std::nullopt;
    }
    auto it = vars_.find(variable);
    return it == vars_.end() ? std::nullopt : std::optional<rt::Value>(it->second);
}

const rt::Value* OrbOtherPlayer::slot(OtherSlot s) const {
    const auto i = static_cast<size_t>(s);
    // The bit decides, not the value: an unset slot may still hold what the row's previous player
    // published. For image_index, slot 3, the mask bit is 8.
    return (slots_set_ >> i) & 1u ? &slots_[i] : nullptr;
}

// An unpublished slot reads as 0, scale and alpha included; slot() tells that apart from a
// published 0.
double OrbOtherPlayer::slot_number(OtherSlot s) const {
    const rt::Value* v = slot(s);
    return v ? v->number() : 0.0;
}

rt::Value& OrbOtherPlayer::storage(std::string_view variable) {
    const OtherSlot s = other_slot_of(variable);
    // Raised by every publish of image_index, even one that repeats the value, and kept until
    // XRelay_other_index_changed takes it or the record is reset.
    if (s == OtherSlot::image_index) image_index_changed = true;
    if (s != OtherSlot::count) {
        const auto i = static_cast<size_t>(s);
        // The slot counts as published from here on, before the caller has assigned it, so a
        // caller must write through the returned reference at once.
        slots_set_ |= 1u << i;
        return slots_[i];
    }
    auto it = vars_.find(variable);
    // The key string is built only for a new name; the lookup above compares the view directly.
    if (it == vars_.end()) it = vars_.emplace(std::string(variable), rt::Value()).first;
    return it->second;
}

void OrbOtherPlayer::publish(std::string_view variable, rt::Value value) {
    // The shown position is the smoothing's: a published x, y, speed or direction moves it.
    if (double* d = motion.shown(variable)) *d = value.to_number();
    else storage(variable) = std::move(value);
}

void OrbOtherPlayer::publish(std::string_view variable, const wire::CompactView& value) {
    if (double* d = motion.shown(variable)) *d = value.is_text ? rt::parse_number(value.text) : value.number;
    else if (value.is_text) storage(variable).assign_text(value.text);
    else storage(variable) = value.number;
}

std::map<std::string, rt::Value> OrbOtherPlayer::entries() const {
    std::map<std::string, rt::Value> out;
    out["id"] = static_cast<double>(id);
    out["name"] = name;
    out["has_changed"] = has_changed;
    out["admininfo"] = admininfo;
    out["%image_index"] = image_index_changed ? 1.0 : 0.0;
    motion.add_entries(out);
    // Slot and motion names never enter vars_, so no "*" key is written twice. The presence name
    // stands under "name", a published one under "*name".
    for (size_t i = 0; i < kSlotNames.size(); ++i)
        if (const rt::Value* v = slot(static_cast<OtherSlot>(i))) out[key('*', kSlotNames[i])] = *v;
    for (const auto& [k, v] : vars_) out[key('*', k)] = v;
    return out;
}

// The old slot values stay in place so that their text storage can be reused, while vars_ is
// emptied because its names belonged to the previous player.
void OrbOtherPlayer::reset(int64_t new_id) {
    id = new_id;
    name.clear();
    has_changed = 0;
    admininfo = 0;
    image_index_changed = false;
    motion = OrbMotion{};
    slots_set_ = 0;   // a slot is read only once published again
    vars_.clear();
}

OrbOtherPlayer* OrbPlayerTable::find(int64_t id) {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &rows_[it->second];
}

const OrbOtherPlayer* OrbPlayerTable::find(int64_t id) const { return const_cast<OrbPlayerTable*>(this)->find(id); }

OrbOtherPlayer& OrbPlayerTable::at(int64_t id) {
    OrbOtherPlayer* p = find(id);
    if (!p) throw std::out_of_range("no record of player " + std::to_string(id));
    return *p;
}

const OrbOtherPlayer& OrbPlayerTable::at(int64_t id) const { return const_cast<OrbPlayerTable*>(this)->at(id); }

OrbOtherPlayer& OrbPlayerTable::add(int64_t id) {
    // An id already present keeps its record as it is, without a reset.
    if (OrbOtherPlayer* p = find(id)) return *p;
    // With no kept row left behind the used ones, closing the gaps frees some before the vector
    // has to grow. This must come before the row number is taken, since it lowers used_.
    if (used_ == rows_.size() && gone_count_ > 0) squeeze();
    const auto row = static_cast<uint32_t>(used_);
    if (spare_nodes_.empty()) {
        index_.emplace(id, row);
    } else {
        // An extracted node lets its key be changed, so the entry returns under the new id without
        // an allocation.
        Index::node_type node = std::move(spare_nodes_.back());
        spare_nodes_.pop_back();
        node.key() = id;
        node.mapped() = row;
        index_.insert(std::move(node));
    }
    // rows_ and gone_ grow together and stay the same length, as the iterators step through both
    // in parallel.
    if (used_ == rows_.size()) {
        rows_.emplace_back();
        gone_.push_back(0);
    }
    gone_[used_] = 0;
    OrbOtherPlayer& p = rows_[used_++];
    p.reset(id);
    return p;
}

bool OrbPlayerTable::erase(int64_t id) {
    auto it = index_.find(id);
    if (it == index_.end()) return false;
    // The row number is read before the index node is extracted below, which takes the entry out
    // of the map.
    gone_[it->second] = 1;
    ++gone_count_;
    spare_nodes_.push_back(index_.extract(it));
    // With 4 rows in use, the first two leaves only mark (2 > 4 and 4 > 4 fail); the third gives 6
    // > 4 and squeezes down to one row. Erasing inside a loop over the table can therefore move
    // rows under the iterator.
    if (gone_count_ * 2 > used_) squeeze();
    return true;
}

// Example: players A B C D E with B and E gone. C swaps into row 1 and D into row 2, used_ becomes
// 3, and the records of B and E end up behind as spares. Since `to` never passes `from`, no mark
// is overwritten before it is read.
void OrbPlayerTable::squeeze() const {
    size_t to = 0;
    for (size_t from = 0; from < used_; ++from) {
        if (gone_[from]) continue;
        if (to != from) {
            // Swapping rather than moving keeps the departed record's storage for a later add. The
            // index must follow, or the id would lead to the wrong row.
            std::swap(rows_[to], rows_[from]);
            index_[rows_[to].id] = static_cast<uint32_t>(to);
        }
        gone_[to++] = 0;
    }
    for (size_t i = to; i < used_; ++i) gone_[i] = 0;
    used_ = to;
    gone_count_ = 0;
}

void OrbPlayerTable::clear() {
    while (!index_.empty()) spare_nodes_.push_back(index_.extract(index_.begin()));
    // The rows keep their old contents behind used_ = 0; add() resets each one as it is taken
    // again.
    std::fill(gone_.begin(), gone_.end(), uint8_t{0});
    used_ = 0;
    gone_count_ = 0;
}

// The pointer is good only until vars grows, which publish and set_precision can cause.
OrbSyncVariable* OrbInstanceRecord::variable(std::string_view name) {
    for (OrbSyncVariable& v : vars)
        if (v.name == name) return &v;
    return nullptr;
}

const OrbSyncVariable* OrbInstanceRecord::variable(std::string_view name) const {
    return const_cast<OrbInstanceRecord*>(this)->variable(name);
}

std::optional<rt::Value> OrbInstanceRecord::published(std::string_view name) const {
    if (const double* d = motion.shown(name)) return rt::Value(*d);
    const OrbSyncVariable* v = variable(name);
    return v ? std::optional<rt::Value>(v->value) : std::nullopt;
}

void OrbInstanceRecord::publish(std::string_view name, rt::Value value) {
    if (double* d = motion.shown(name)) {
        *d = value.to_number();
        return;
    }
    // An existing entry keeps its precision and set_precision keeps the value, so the two may be
    // called in either order.
    if (OrbSyncVariable* v = variable(name)) v->value = std::move(value);
    else vars.push_back({std::string(name), std::move(value), 0.01});
}

void OrbInstanceRecord::publish(std::string_view name, const wire::CompactView& value) {
    // Text for a known variable is written into the value it already has; new names, numbers and
    // the motion names take the general path below.
    if (value.is_text && !motion.shown(name)) {
        if (OrbSyncVariable* v = variable(name)) {
            v->value.assign_text(value.text);
            return;
        }
    }
    publish(name, value.is_text ? rt::Value(value.text) : rt::Value(value.number));
}

void OrbInstanceRecord::set_precision(std::string_view name, double precision) {
    if (OrbSyncVariable* v = variable(name)) v->precision = precision;
    else vars.push_back({std::string(name), rt::Value(0.0), precision});
}

void OrbInstanceRecord::reset() {
    syncID = instance_id = 0;
    x = y = speed = direction = 0;
    full_sync = 0;
    owner = 0;
    has_moved = 0;
    variable_changed.clear();
    variable_names.clear();
    motion = OrbMotion{};
    vars.clear();
}

std::map<std::string, rt::Value> OrbInstanceRecord::entries() const {
    std::map<std::string, rt::Value> out;
    motion.add_entries(out);
    for (const OrbSyncVariable& v : vars) {
        // For the motion names add_entries has already written the shown value; the list's
        // placeholder would overwrite it. Their ">" precision is still listed.
        if (!motion.shown(v.name)) out[key('*', v.name)] = v.value;
        out[key('>', v.name)] = v.precision;
    }
    return out;
}

} // namespace service
