// server/settings.cpp
// The ini reader for the server's settings (keys in settings.h).
#include "server/settings.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

namespace server {

namespace {

// The result is a view into the caller's characters, not a copy, so it lives only as long as they
// do. '\r' counts as a blank because getline leaves it at the end of each line of a CRLF file,
// where it would otherwise become part of the value.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads v as one decimal integer from lo to hi, both included. T is named explicitly at calls
// where the field and the bounds have different types and deduction would fail. Both bounds must
// fit a long long, since the comparison is done in that type.
template <typename T>
bool parse_int(std::string_view v, T& out, T lo, T hi) {
    long long n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The end-pointer test demands that the whole text be the number: "80x" stops at 'x' and is
    // refused. Empty text and numbers too big for long long come back as an error code. The range
    // is checked before the narrowing cast, so 70000 for a port is refused and not wrapped, and
    // out keeps its old value.
    if (ec != std::errc() || p != v.data() + v.size() || n < static_cast<long long>(lo) ||
        n > static_cast<long long>(hi))
        return false;
    out = static_cast<T>(n);
    return true;
}

bool parse_double(std::string_view v, double& out) {
    // from_chars for double is available in GCC 12's libstdc++.
    double d = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // As in parse_int, trailing characters make the value bad, and out is untouched on failure.
    if (ec != std::errc() || p != v.data() + v.size()) return false;
    out = d;
    return true;
}

// A number of at least `lo` (a rate or a burst); the value is kept only when it is one.
bool parse_at_least(std::string_view v, double& out, double lo) {
    double d = 0;
    // Written as !(d >= lo) and not d < lo because from_chars also accepts "nan": every comparison
    // with NaN is false, so this form refuses it.
    if (!parse_double(v, d) || !(d >= lo)) return false;
    out = d;
    return true;
}

// "a, b ,c" as its items, blanks around each cut, empty items left out.
std::vector<std::string> comma_list(std::string_view rest) {
    std::vector<std::string> out;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        // Without a further comma, find gives npos and substr takes all that is left; the break
        // below then ends the loop. "a,,b" gives two items, and empty text gives an empty list.
        const std::string_view item = trim(rest.substr(0, comma));
        if (!item.empty()) out.emplace_back(item);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

} // namespace

// Goes on after a bad line, so one call reports every problem and still applies the good lines. A
// repeated plain key overwrites the earlier value, while rights and definitions are appended, so
// repeats of those are all kept in file order.
std::vector<std::string> parse_settings(const std::string& text, Settings& s) {
    std::vector<std::string> problems;
    std::istringstream in(text);
    std::string line_buf;
    std::string section;
    int line_no = 0;
    while (std::getline(in, line_buf)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the one an editor shows.
        ++line_no;
        std::string_view line = trim(line_buf);
        // A comment is recognised only at the start of a line: "port = 25500 ; main" has the value
        // "25500 ; main", which parse_int refuses.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') {
                problems.push_back("line " + std::to_string(line_no) + ": bad section header");
                continue;
            }
            // The length is at least 2 here, as a lone "[" fails the test for ']', so the
            // subtraction cannot wrap. "[ network ]" gives "network"; names are compared with
            // case.
            section = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // The first '=' splits the line, so a value may contain more of them, such as the padding
        // of a Base64 salt.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back("line " + std::to_string(line_no) + ": expected key=value");
            continue;
        }
        const std::string key(trim(line.substr(0, eq)));
        const std::string_view value = trim(line.substr(eq + 1));
        // Before any header the section is empty, so a key there is reported as ".key".
        const std::string where = section + "." + key;
        // ok tells whether the value was acceptable, known whether the section and key exist.
        bool ok = true;
        bool known = true;
        if (section == "network") {
            if (key == "address") s.address = std::string(value);
            else if (key == "port") ok = parse_int(value, s.port, 0, 65535);
            else if (key == "data") s.data_dir = std::string(value);
            else if (key == "io_threads") ok = parse_int(value, s.io_threads, 0, 64);
            else known = false;
        } else if (section == "handshake") {
            // "constant" has 8 letters, so key[8] is the digit: constant3 sets handshake[2].
            if (key == "game_id") ok = parse_double(value, s.game_id);
            else if (key == "protocol_version") ok = parse_double(value, s.protocol_version);
            else if (key.size() == 9 && key.starts_with("constant") && key[8] >= '1' && key[8] <= '4')
                ok = parse_double(value, s.handshake[static_cast<size_t>(key[8] - '1')]);
            else known = false;
        } else if (section == "timing") {
            if (key == "ping_interval_ms") ok = parse_int(value, s.ping_interval_ms, 10, 600000);
            else if (key == "block_lock_timeout_ms") ok = parse_int(value, s.block_lock_timeout_ms, 10, 3600000);
            else if (key == "frame_timeout_ms") ok = parse_int(value, s.frame_timeout_ms, 10, 3600000);
            else if (key == "write_wait_ms") ok = parse_int(value, s.write_wait_ms, 0, 3600000);
            else if (key == "session_list_interval_ms") ok = parse_int(value, s.session_list_interval_ms, 0, 600000);
            else known = false;
        } else if (section == "limits") {
            // The top frame_cap is 2097151, one below the smallest p2p_relay_bytes_burst, 1 << 21.
            if (key == "frame_cap") ok = parse_int<uint32_t>(value, s.frame_cap, 64, (1u << 21) - 1);
            else if (key == "max_output_bytes") ok = parse_int<size_t>(value, s.max_output_bytes, 4096, size_t{1} << 32);
            else if (key == "game_store_limit") ok = parse_int(value, s.game_store_limit, 0, INT32_MAX);
            else if (key == "player_store_limit") ok = parse_int(value, s.player_store_limit, 0, INT32_MAX);
            else if (key == "block_store_limit") ok = parse_int<int64_t>(value, s.block_store_limit, 0, 1ll << 40);
            else if (key == "block_growth_per_minute")
                ok = parse_int<int64_t>(value, s.block_growth_per_minute, 0, 1ll << 40);
            else if (key == "p2p_rate") ok = parse_at_least(value, s.p2p_rate, 0.001);
            else if (key == "p2p_burst") ok = parse_at_least(value, s.p2p_burst, 1);
            else if (key == "p2p_broadcast_rate") ok = parse_at_least(value, s.p2p_broadcast_rate, 0.001);
            else if (key == "p2p_broadcast_burst") ok = parse_at_least(value, s.p2p_broadcast_burst, 1);
            else if (key == "p2p_relay_bytes_per_second") ok = parse_at_least(value, s.p2p_relay_bytes_per_second, 1);
            // At least one frame's worth, so any single message can go to one receiver.
            else if (key == "p2p_relay_bytes_burst") ok = parse_at_least(value, s.p2p_relay_bytes_burst, 1 << 21);
            else if (key == "p2p_drop_log_interval_ms")
                ok = parse_int(value, s.p2p_drop_log_interval_ms, 10, 3600000);
            else known = false;
        } else if (section == "version") {
            int v = 0;
            if (key == "update_available") { ok = parse_int(value, v, 0, 1); s.update_available = v == 1; }
            else known = false;
        } else if (section == "accounts") {
            // A section list given here replaces the default list whole, and an empty value leaves
            // it with no items.
            int v = 0;
            if (key == "salt1") s.login_salt1_base64 = std::string(value);
            else if (key == "salt2") s.login_salt2 = std::string(value);
            else if (key == "hash_iterations") ok = parse_int(value, s.hash_iterations, 1, 100'000'000);
            else if (key == "hash_memory_kib") ok = parse_int<uint32_t>(value, s.hash_memory_kib, 8, 4u << 20);
            else if (key == "hash_passes") ok = parse_int<uint32_t>(value, s.hash_passes, 1, 100);
            else if (key == "max_accounts_per_address") ok = parse_int(value, s.max_accounts_per_address, 0, 1'000'000);
            else if (key == "registration_exempt_loopback") { ok = parse_int(value, v, 0, 1); s.registration_exempt_loopback = v == 1; }
            else if (key == "throttle_loopback") { ok = parse_int(value, v, 0, 1); s.throttle_loopback = v == 1; }
            else if (key == "restricted_sections") s.restricted_sections = comma_list(value);
            else if (key == "creator_sections") s.creator_sections = comma_list(value);
            else known = false;
        } else if (section == "rights") {
            int v = 0;
            // Here the key is data, an account name kept as written, so any name but an empty one
            // is accepted.
            ok = !key.empty() && parse_int(value, v, 0, 255);
            if (ok) s.rights.emplace_back(key, v);
        } else if (section == "achievements" || section == "statistics" || section == "highscores") {
            Settings::Definition d;
            // The key is the definition's id and the value its text.
            ok = parse_int<uint32_t>(key, d.id, 0, UINT32_MAX);
            if (section == "highscores") {
                d.text = std::string(value);
            } else {
                const size_t colon = value.find(':');
                // The value is already trimmed, so a colon past position 0 guarantees a short name
                // that isn't blank. "7 = first: land: once" gives "first" and "land: once", as
                // only the first colon splits. Keeping ok in the condition stops a good value from
                // hiding a bad id.
                ok = ok && colon != std::string_view::npos && colon > 0;
                if (ok) {
                    d.short_name = std::string(trim(value.substr(0, colon)));
                    d.text = std::string(trim(value.substr(colon + 1)));
                }
            }
            if (ok)
                (section == "achievements" ? s.achievements
                 : section == "statistics" ? s.statistics
                                           : s.highscore_lists).push_back(std::move(d));
        } else if (section == "log") {
            if (key == "level") {
                ok = value == "debug" || value == "info" || value == "warning";
                // Assigned only after the check, so a misspelt level leaves the previous one in
                // force.
                if (ok) s.log_level = std::string(value);
            } else if (key == "remote_port") {
                // The range starts at -1, unlike the game port's, because -1 is the value for off.
                ok = parse_int(value, s.remote_log_port, -1, 65535);
            } else if (key == "remote_file") {
                s.remote_log_file = std::string(value);
            } else {
                known = false;
            }
        } else {
            known = false;
        }
        // An unknown key is reported as unknown only, as its value was never checked.
        if (!known) problems.push_back("line " + std::to_string(line_no) + ": unknown setting " + where);
        else if (!ok) problems.push_back("line " + std::to_string(line_no) + ": bad value for " + where);
    }
    return problems;
}

std::vector<std::string> load_settings(const std::string& path, Settings& s) {
    std::ifstream f(path, std::ios::binary);
    // s is left untouched here, so the caller still holds its earlier values.
    if (!f) return {"cannot read " + path};
    std::ostringstream buf;
    // An empty file sets buf's fail bit, but str() still returns an empty text, which parses
    // without problems.
    buf << f.rdbuf();
    return parse_settings(buf.str(), s);
}

} // namespace server
