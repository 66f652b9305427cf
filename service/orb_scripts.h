// service/orb_scripts.h
// Script references. The game's scripts that the client may call back are entered in
// one table by name; a slot or a result receiver holds the script's index, -1 when
// empty (-5 stands for the built-in windows where a Part allows it). The table is the
// game's, so it outlives every re-initialisation of the client.
#pragma once

#include "runtime/value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

using ScriptRef = int;
inline constexpr ScriptRef script_none = -1;
inline constexpr ScriptRef builtin_window_callback = -5;
inline constexpr ScriptRef script_queued_login = -3;   // marker in the queued work

// The arguments of one call. `list` carries the value list of a peer message; it is
// valid only during the call.
struct ScriptCall {
    std::vector<rt::Value> args;
    const std::vector<rt::Value>* list = nullptr;
    // The exact id of the sender a call is about (the p2p slot's second argument), which a
    // number may not hold whole.
    int64_t sender = 0;
};
using Script = std::function<rt::Value(const ScriptCall&)>;

class ScriptTable {
public:
    // Enters a script; its index is stable for the run. A name entered again replaces
    // the function and keeps the index.
    ScriptRef add(std::string name, Script fn);
    bool exists(double ref) const;
    ScriptRef find(std::string_view name) const;   // script_none when unknown
    const std::string& name(ScriptRef ref) const;  // "" when unknown
    int size() const { return static_cast<int>(scripts_.size()); }
    // Calls an existing script; an unknown reference calls nothing and answers 0.
    rt::Value call(ScriptRef ref, const ScriptCall& call) const;

private:
    struct Entry { std::string name; Script fn; };
    std::vector<Entry> scripts_;
};

} // namespace service
