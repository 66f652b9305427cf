// service/orb_scripts.cpp
// The script table behind callback slots and result receivers.
#include "service/orb_scripts.h"

#include <cmath>

namespace service {

// Keeps scripts in a vector whose positions are the references handed out. Entries are never
// removed or reordered, which keeps a reference valid; name() and call() both check it through
// exists().
ScriptRef ScriptTable::add(std::string name, Script fn) {
    const ScriptRef existing = find(name);
    if (existing != script_none) {
        scripts_[static_cast<size_t>(existing)].fn = std::move(fn);
        return existing;
    }
    scripts_.push_back({std::move(name), std::move(fn)});
    return static_cast<ScriptRef>(scripts_.size() - 1);
}

// Takes a double so that fractions such as 2.5 can be refused; finiteness and range are tested
// before the cast to an index.
bool ScriptTable::exists(double ref) const {
    if (!std::isfinite(ref) || ref < 0 || ref != std::floor(ref)) return false;
    return ref < static_cast<double>(scripts_.size()) && scripts_[static_cast<size_t>(ref)].fn != nullptr;
}

ScriptRef ScriptTable::find(std::string_view name) const {
    for (size_t i = 0; i < scripts_.size(); ++i)
        if (scripts_[i].name == name) return static_cast<ScriptRef>(i);
    return script_none;
}

const std::string& ScriptTable::name(ScriptRef ref) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return exists(ref) ? scripts_[static_cast<size_t>(ref)].name : empty;
}

rt::Value ScriptTable::call(ScriptRef ref, const ScriptCall& c) const {
    if (!exists(ref)) return rt::Value(0.0);
    return scripts_[static_cast<size_t>(ref)].fn(c);
}

} // namespace service
