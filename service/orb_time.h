// service/orb_time.h
// Small services: the service clock, the status of the last kick, the version report
// and the update check, the location.
#pragma once

#include "service/orb_state.h"

#include <string>

namespace service {

// The service clock in seconds: the local microsecond clock in seconds minus the
// offset taken at the last time message.
double orb_time(const Orb& o);
int orb_status(const Orb& o);
double orb_version(const Orb& o);
void orb_setversion(Orb& o, double version);

int orb_update_check(const Orb& o);
int orb_update_has_updated(const Orb& o);
void orb_update_apply(Orb& o);
void XRelay_update_finish(Orb& o);
void orb_update_start(Orb& o);
void orb_update_progress(Orb& o);
void orb_update_isfinished(Orb& o);

double orb_location_isonum(const Orb& o);
std::string orb_location_countrycode(const Orb& o);
std::string orb_location_countryname(const Orb& o);
std::string orb_location_languages(const Orb& o);

} // namespace service
