// service/orb_self.h
// Own variables and own position parts, as the driver publishes them in simple mode.
#pragma once

#include "service/orb_state.h"

#include <optional>
#include <string_view>

namespace service {

int orb_self_set(Orb& o, std::string_view name, const rt::Value& value);
void XRelay_variable_player_set_real(Orb& o, std::string_view name, double value);
void XRelay_variable_player_set_string(Orb& o, std::string_view name, const std::string& text);

// Other-player record reads used by the mirroring.
// Another player's published variable, or nothing when the player or the variable is unknown.
std::optional<rt::Value> XRelay_other_published(const Orb& o, int64_t id, std::string_view variable);
double orb_other_get_real(const Orb& o, int64_t id, std::string_view variable);
std::string orb_other_get_string(const Orb& o, int64_t id, std::string_view variable);
int XRelay_other_index_changed(Orb& o, int64_t id);

} // namespace service
