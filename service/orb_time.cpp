// service/orb_time.cpp
// The service clock, version report, update check and location queries. The update
// operations never download, launch or replace anything: applying an update only ends
// the game.
#include "service/orb_time.h"

#include "runtime/game.h"
#include "runtime/platform.h"
#include "service/orb_errors.h"
#include "service/xrelay_framing.h"
#include "wire/message_ids.h"

namespace service {

double orb_time(const Orb& o) {
    return static_cast<double>(o.platform().clock->micros()) / 1000000.0 - o.__subtract_time;
}
int orb_status(const Orb& o) { return o.__statuscode; }
double orb_version(const Orb& o) { return o.__orb_version; }

void orb_setversion(Orb& o, double version) {
    XRelay_preparesend(o);
    o._b.f64(version);
    XRelay_send(o, wire::msg_version);
}

int orb_update_check(const Orb& o) { return o.__received_update ? o.__update_avaiable : -1; }

int orb_update_has_updated(const Orb& o) {
    const auto& params = o.platform().parameters;
    return !params.empty() && params.front() == "-update" ? 1 : 0;
}

void XRelay_update_finish(Orb&) {}

void orb_update_apply(Orb& o) {
    if (!o.__update_canapply) return;
    o.__update_canapply = 0;
    XRelay_update_finish(o);
    o.game.game_end();
}

void orb_update_start(Orb& o) {
    XRelay_fatal(o, "orb_update_start is not supported in the Networking API version of Orbline :(");
}
void orb_update_progress(Orb& o) {
    XRelay_fatal(o, "orb_update_progress is not supported in the Networking API version of Orbline :(");
}
void orb_update_isfinished(Orb& o) {
    XRelay_fatal(o, "orb_update_isfinished is not supported in the Networking API version of Orbline :(");
}

double orb_location_isonum(const Orb& o) { return o.__loc_isonum; }
std::string orb_location_countrycode(const Orb& o) { return o.__loc_countrycode; }
std::string orb_location_countryname(const Orb& o) { return o.__loc_countryname; }
std::string orb_location_languages(const Orb& o) { return o.__loc_languages; }

} // namespace service
