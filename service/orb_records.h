// service/orb_records.h
// The typed records of other players and synced instances. The per-step work (taking a
// position, one smoothing step, mirroring onto avatars and copies) reads and writes
// plain fields found without a lookup by text; only the game's own variables, whose
// names the game picks, live in a side table by name.
//
// The scripts know each field under a text key ("*x" the shown x, "#x" the target, ">hp"
// a precision, "%image_index" a change flag); entries() answers the record in those keys,
// for the debug view and the tests that compare whole states.
#pragma once

#include "runtime/value.h"
#include "wire/compact_value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace service {

// The smoothing state of a record that follows received positions (orb_interpolation.h):
// the shown position, the latest target and the easing between them. Plain numbers, so
// a step allocates nothing.
struct OrbMotion {
    double x = 0, y = 0, speed = 0, direction = 0;              // shown ("*x", "*y", ...)
    double to_x = 0, to_y = 0, to_speed = 0, to_direction = 0;  // the latest target ("#x", ...)
    double last_xto = 0, last_yto = 0;   // the target before it
    double last_x = 0, last_y = 0;       // where the current easing started
    double last_speed = 0, last_direction = 0;
    double delay = 0;                    // steps since the target came
    double speed_correction = 0, speed_up = 0, smooth_speed = 0;
    double sharp_turn = 0;               // 1 after a turn of more than 90 degrees
    double tickstart = 0, tickend = 0;   // the easing period, client clock in ms

    // The shown x, y, speed or direction by its name; null for any other name.
    const double* shown(std::string_view name) const;
    double* shown(std::string_view name);
    void add_entries(std::map<std::string, rt::Value>& out) const;
};

// Published variables the avatar mirroring reads every step, each in its own slot.
enum class OtherSlot : uint8_t {
    room,
    name,
    sprite_index,
    image_index,
    image_speed,
    image_xscale,
    image_yscale,
    image_alpha,
    image_angle,
    image_blend,
    count
};
// The slot of a published name; OtherSlot::count for a name without one.
OtherSlot other_slot_of(std::string_view name);

// Another player of the session.
struct OrbOtherPlayer {
    int64_t id = 0;
    std::string name;            // as the presence message gave it ("name")
    double has_changed = 0;
    double admininfo = 0;        // rights as the service last told them
    bool image_index_changed = false;   // a published image_index not yet mirrored
    OrbMotion motion;

    // A published variable ("*" + name): the shown position for x, y, speed and direction,
    // a slot for the mirrored names, the side table for the rest. Empty when never published.
    std::optional<rt::Value> published(std::string_view variable) const;
    // The slot's value when it was published, else null.
    const rt::Value* slot(OtherSlot s) const;
    double slot_number(OtherSlot s) const;
    void publish(std::string_view variable, rt::Value value);
    // The same for a received value, stored in the slot's own text storage.
    void publish(std::string_view variable, const wire::CompactView& value);

    std::map<std::string, rt::Value> entries() const;
    // A fresh record for another player, keeping the storage of this one's texts.
    void reset(int64_t new_id);

private:
    // Where a published variable other than the shown position is kept, made when new.
    rt::Value& storage(std::string_view variable);

    std::array<rt::Value, static_cast<size_t>(OtherSlot::count)> slots_{};
    uint32_t slots_set_ = 0;
    std::map<std::string, rt::Value, std::less<>> vars_;
};

// The most other players the client keeps: far above what one session holds (a session's
// members each hold one of its sync windows), so only a flooding service meets it.
inline constexpr size_t max_other_players = 4096;

// The other players in order of arrival, in one dense table, with an index by player id.
// Players come and go all session long: a row and an index entry given up by a leave or
// a clear are kept behind the live rows and reused by the next arrival. A leave only marks
// its row; the marked rows are squeezed out once they are half the table (or when a row is
// asked for by position), so removing every one of n players costs O(n), not O(n^2).
class OrbPlayerTable {
    template <class Row>
    class LiveIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = OrbOtherPlayer;
        using difference_type = std::ptrdiff_t;
        using pointer = Row*;
        using reference = Row&;
        LiveIterator() = default;
        LiveIterator(Row* at, Row* end, const uint8_t* gone) : at_(at), end_(end), gone_(gone) { skip(); }
        Row& operator*() const { return *at_; }
        Row* operator->() const { return at_; }
        LiveIterator& operator++() {
            ++at_;
            ++gone_;
            skip();
            return *this;
        }
        LiveIterator operator++(int) {
            LiveIterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const LiveIterator& o) const { return at_ == o.at_; }

    private:
        void skip() {
            while (at_ != end_ && *gone_) {
                ++at_;
                ++gone_;
            }
        }
        Row* at_ = nullptr;
        Row* end_ = nullptr;
        const uint8_t* gone_ = nullptr;
    };

public:
    using iterator = LiveIterator<OrbOtherPlayer>;
    using const_iterator = LiveIterator<const OrbOtherPlayer>;

    OrbOtherPlayer* find(int64_t id);
    const OrbOtherPlayer* find(int64_t id) const;
    bool contains(int64_t id) const { return index_.contains(id); }
    // The record of a present player; throws std::out_of_range for any other id.
    OrbOtherPlayer& at(int64_t id);
    const OrbOtherPlayer& at(int64_t id) const;
    // Appends a record for the id, or answers the one it has.
    OrbOtherPlayer& add(int64_t id);
    // False when the id had no record.
    bool erase(int64_t id);
    void clear();

    size_t size() const { return used_ - gone_count_; }
    bool empty() const { return size() == 0; }
    // The i-th record in order of arrival.
    const OrbOtherPlayer& row(size_t i) const {
        if (gone_count_ > 0) squeeze();
        return rows_[i];
    }
    iterator begin() { return {rows_.data(), rows_.data() + used_, gone_.data()}; }
    iterator end() { return {rows_.data() + used_, rows_.data() + used_, gone_.data() + used_}; }
    const_iterator begin() const { return {rows_.data(), rows_.data() + used_, gone_.data()}; }
    const_iterator end() const { return {rows_.data() + used_, rows_.data() + used_, gone_.data() + used_}; }

private:
    using Index = std::unordered_map<int64_t, uint32_t>;
    // Moves the live rows up over the marked ones, keeping their order.
    void squeeze() const;

    // The rows in use first (live and marked, in order of arrival), then the kept ones. A
    // squeeze changes where rows are, not what they hold, so it may run on a const table.
    mutable std::vector<OrbOtherPlayer> rows_;
    mutable std::vector<uint8_t> gone_;   // per row: 1 once its player left
    mutable size_t used_ = 0, gone_count_ = 0;
    mutable Index index_;
    std::vector<Index::node_type> spare_nodes_;
};

// One relayed variable of a synced instance. For x, y, speed and direction only the
// precision is kept here: their value is the shown position.
struct OrbSyncVariable {
    std::string name;
    rt::Value value;
    double precision = 0.01;
};

struct OrbInstanceRecord {
    int64_t syncID = 0;
    int64_t instance_id = 0;
    double x = 0, y = 0, speed = 0, direction = 0;   // the owner's position to send
    int full_sync = 0;
    int64_t owner = 0;
    int has_moved = 0;
    std::vector<std::string> variable_changed;
    std::vector<std::string> variable_names;
    OrbMotion motion;                     // the shown position of another client's instance
    std::vector<OrbSyncVariable> vars;    // the relayed variables, "room" among them

    OrbSyncVariable* variable(std::string_view name);
    const OrbSyncVariable* variable(std::string_view name) const;
    // A relayed variable ("*" + name), the shown position for x, y, speed and direction.
    std::optional<rt::Value> published(std::string_view name) const;
    // Sets a relayed variable, adding it (precision 0.01) when it is new; the shown
    // position for x, y, speed and direction.
    void publish(std::string_view name, rt::Value value);
    void publish(std::string_view name, const wire::CompactView& value);
    // The precision a variable is sent with (">" + name); adds the entry when it is new.
    void set_precision(std::string_view name, double precision);

    std::map<std::string, rt::Value> entries() const;
    // A fresh record, keeping the storage of this one's lists.
    void reset();
};

} // namespace service
