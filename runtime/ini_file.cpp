// runtime/ini_file.cpp: the local settings file, sections of key = value lines.
// Values are written in double quotes so that leading and trailing blanks survive;
// numbers in the shortest form that reads back to the same value.
#include "runtime/platform.h"
#include "runtime/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace rt {
namespace {

// Holds a settings file in memory as ordered sections of ordered key and value pairs and writes it
// back whole. open parses the file, the read and write methods work on the lists in memory, and
// close saves them only when something was changed. Lookups are linear and compare names exactly,
// case included. Comment lines and lines that are not understood are skipped while parsing, so
// they are gone from the file after a save.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Keys and values are one line each: line breaks would break the file apart.
std::string one_line(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

} // namespace

bool IniFile::open(const std::string& path) {
    // Kept even when the file does not exist, so that a later close can create it. Opening also
    // discards unsaved changes, so close has to come first to keep them.
    path_ = path;
    dirty_ = false;
    sections_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;   // a missing file opens empty
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str());
}

bool IniFile::close() {
    if (!dirty_ || path_.empty()) return true;
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text();
    dirty_ = false;
    return static_cast<bool>(out);
}

bool IniFile::parse(std::string_view text) {
    sections_.clear();
    Section* cur = nullptr;
    size_t pos = 0;
    // The <= allows one last pass with pos at the end, where substr is still valid and gives an
    // empty line. pos then becomes size + 1 and the loop ends, with or without a final line break.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // For [audio] the bracket is at 6, so the name is the 5 characters from index 1.
            // Without a closing bracket the rest of the line is the name.
            const std::string_view name = trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            cur = nullptr;
            for (auto& s : sections_)
                if (s.name == name) cur = &s;
            if (!cur) {
                // Adding a section can move the others in memory, so cur is set again right after
                // it. A repeated header finds the earlier section and continues it.
                sections_.push_back(Section{std::string(name), {}});
                cur = &sections_.back();
            }
            continue;
        }
        // The first = splits the line, so a=b=c gives the key a and the value b=c.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || !cur) continue;
        const std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        // Only the outer pair of quotes goes, and nothing is escaped: say "hi" is written as "say
        // "hi"" and reads back unchanged.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        bool replaced = false;
        for (auto& kv : cur->keys)
            if (kv.first == key) {
                // The last of several equal keys wins but keeps the place of the first.
                kv.second = std::string(value);
                replaced = true;
            }
        if (!replaced) cur->keys.emplace_back(std::string(key), std::string(value));
    }
    return true;
}

std::string IniFile::text() const {
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\n";
        for (const auto& kv : s.keys) out += kv.first + "=\"" + kv.second + "\"\n";
        out += "\n";
    }
    return out;
}

std::string IniFile::read_string(std::string_view section, std::string_view key, std::string_view def) const {
    for (const auto& s : sections_)
        if (s.name == section)
            for (const auto& kv : s.keys)
                if (kv.first == key) return kv.second;
    return std::string(def);
}

double IniFile::read_real(std::string_view section, std::string_view key, double def) const {
    if (!key_exists(section, key)) return def;
    const std::string v = read_string(section, key, "");
    std::string_view t = trim(v);
    // from_chars does not accept a leading plus sign.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double out = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // Empty, non-numeric, out-of-range and non-finite values give the default. Text after the
    // number is ignored, so 12px reads as 12.
    if (ec != std::errc() || ptr == t.data() || !std::isfinite(out)) return def;
    return out;
}

void IniFile::write_string(std::string_view section, std::string_view key, std::string_view value) {
    // Flattened before the lookup, so that the key is compared in the form in which it is stored.
    const std::string k = one_line(key);
    std::string v = one_line(value);
    Section* cur = nullptr;
    for (auto& s : sections_)
        if (s.name == section) cur = &s;
    if (!cur) {
        sections_.push_back(Section{one_line(section), {}});
        cur = &sections_.back();
    }
    for (auto& kv : cur->keys)
        if (kv.first == k) {
            // Writing the value already there leaves the file unmarked, so close does not rewrite
            // it.
            if (kv.second != v) dirty_ = true;
            kv.second = std::move(v);
            return;
        }
    cur->keys.emplace_back(k, std::move(v));
    dirty_ = true;
}

void IniFile::write_real(std::string_view section, std::string_view key, double value) {
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back exactly: 0.1 becomes
    // 0.1 and 3.0 becomes 3.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    const std::string text = ec == std::errc() ? std::string(buf, ptr) : format_number(value);
    write_string(section, key, text);
}

bool IniFile::key_exists(std::string_view section, std::string_view key) const {
    for (const auto& s : sections_)
        if (s.name == section)
            for (const auto& kv : s.keys)
                if (kv.first == key) return true;
    return false;
}

bool IniFile::section_exists(std::string_view section) const {
    for (const auto& s : sections_)
        if (s.name == section) return true;
    return false;
}

void IniFile::key_delete(std::string_view section, std::string_view key) {
    for (auto& s : sections_)
        if (s.name == section)
            for (auto it = s.keys.begin(); it != s.keys.end(); ++it)
                if (it->first == key) {
                    // Erasing invalidates the iterator, so the loop has to be left at once. The
                    // section stays even when this was its last key, and section_exists still
                    // finds it.
                    s.keys.erase(it);
                    dirty_ = true;
                    return;
                }
}

void IniFile::section_delete(std::string_view section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (it->name == section) {
            sections_.erase(it);
            dirty_ = true;
            return;
        }
}

} // namespace rt
