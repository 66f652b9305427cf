// The real server against a guest who goes for another's planet through the game store:
// the planet index and the lock owner are created once and then changed or deleted only by
// their creator or a moderator; the records of who created what are neither written nor
// seen by any client; the owner's entries are what the database holds afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "hostile_client.h"
#include "server/account_settings.h"
#include "server/settings.h"
#include "server/storage.h"
#include "tests/support/e2e_server.h"

namespace {

using namespace hostile;

// Registers and logs in an account; true once logged in.
bool log_in_account(Client& c, const std::string& name) {
    std::string problem;
    const auto salts = server::storage_options_from(server::Settings{}, problem).salts;
    c.send_registration(name, "secret1");
    if (c.wait_for(wire::msg_register, 20s) < 0) return false;
    const size_t from = c.seen.size();
    c.send_login(name, server::login_digests("secret1", name, salts));
    const int at = c.wait_for(wire::msg_login, 20s, static_cast<long>(from));
    return at >= 0 && !c.seen[static_cast<size_t>(at)].payload.empty() && c.seen[static_cast<size_t>(at)].payload[0] == 1;
}

// Writes (or deletes) as `who` and tells whether the watcher heard of it: an accepted
// change reaches every other client, a refused one only puts the writer's mirror right.
// A marker the writer writes afterwards, outside every guarded section, closes the wait.
bool heard(Client& who, Client& watcher, const std::function<void()>& change) {
    static int markers = 0;
    const size_t from = watcher.seen.size();
    change();
    const std::string marker = "marker" + std::to_string(++markers) + ">x";
    who.write_game_number(marker, 1);
    const auto arrived = [&] {
        for (size_t i = from; i < watcher.seen.size(); ++i)
            if (std::string(watcher.seen[i].payload.begin(), watcher.seen[i].payload.end()).find(marker) !=
                std::string::npos)
                return true;
        return false;
    };
    for (int i = 0; i < 200 && !arrived(); ++i) watcher.drain(50ms);
    EXPECT_TRUE(arrived()) << marker;
    return watcher.count(wire::msg_ini_game_value, from) + watcher.count(wire::msg_ini_game_delete, from) >= 2;
}

TEST(HostilePlanets, TheIndexAndTheLockOwnerChangeOnlyByTheirCreatorOrAModerator) {
    e2e_support::Server server("[rights]\nTL_keeper = 1\n");
    ASSERT_GT(server.port(), 0);
    Client owner(server.port()), guest(server.port()), keeper(server.port()), watcher(server.port());
    ASSERT_TRUE(log_in_account(owner, "TL_owner"));
    ASSERT_TRUE(guest.login_guest("Intruder"));
    ASSERT_TRUE(log_in_account(keeper, "TL_keeper"));
    ASSERT_TRUE(watcher.login_guest("Watcher"));

    struct Step {
        const char* what;
        Client* who;
        std::function<void()> change;
        bool accepted;
    };
    const std::vector<Step> steps = {
        {"the owner creates its planet's index entries", &owner,
         [&] {
             owner.write_game_number("bdb_planet_index>3", 1);
             owner.write_game_number("planet_bdb_index>HOME", 3);
         },
         true},
        {"the owner locks it", &owner, [&] { owner.write_game_number("planet_lock_owner>HOME", 42); }, true},
        {"a guest repoints it at its own block", &guest, [&] { guest.write_game_number("planet_bdb_index>HOME", 9); }, false},
        {"a guest deletes it", &guest, [&] { guest.erase_game_key("planet_bdb_index>HOME"); }, false},
        {"a guest frees its slot", &guest, [&] { guest.erase_game_key("bdb_planet_index>3"); }, false},
        {"a guest takes the lock", &guest, [&] { guest.write_game_number("planet_lock_owner>HOME", 7); }, false},
        {"a guest drops the lock", &guest, [&] { guest.erase_game_key("planet_lock_owner>HOME"); }, false},
        {"a guest writes the creator records", &guest,
         [&] { guest.write_game_number("store_creator>planet_bdb_index>HOME", 7); }, false},
        {"even a moderator cannot write them", &keeper,
         [&] { keeper.write_game_number("store_creator>planet_lock_owner>HOME", 7); }, false},
        {"a guest creates a planet of its own", &guest, [&] { guest.write_game_number("planet_bdb_index>SHACK", 4); }, true},
        {"and may change it again", &guest, [&] { guest.write_game_number("planet_bdb_index>SHACK", 5); }, true},
        {"which the owner of HOME may not", &owner, [&] { owner.write_game_number("planet_bdb_index>SHACK", 3); }, false},
        {"a moderator may", &keeper, [&] { keeper.write_game_number("planet_bdb_index>SHACK", 6); }, true},
        {"and the owner its own", &owner, [&] { owner.write_game_number("planet_bdb_index>HOME", 3); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const size_t mine = s.who->seen.size();
        EXPECT_EQ(heard(*s.who, watcher, s.change), s.accepted);
        if (s.accepted) continue;
        const auto corrections = [&] {
            return s.who->count(wire::msg_ini_game_value, mine) + s.who->count(wire::msg_ini_game_delete, mine);
        };
        for (int i = 0; i < 100 && corrections() == 0; ++i) s.who->drain(50ms);
        EXPECT_GT(corrections(), 0) << "the writer's mirror is put right";
    }

    // A new login hears the game store without the creator records.
    Client late(server.port());
    ASSERT_TRUE(late.login_guest("Late"));
    late.drain(300ms);
    for (const auto& f : late.seen) {
        const std::string bytes(f.payload.begin(), f.payload.end());
        EXPECT_EQ(bytes.find("store_creator"), std::string::npos) << "frame " << int(f.id);
    }

    // What the database holds: the owner's planet as the owner left it.
    ASSERT_EQ(server.terminate(), 0);
    std::string problem;
    server::StorageOptions o = server::storage_options_from(server::Settings{}, problem);
    auto opened = server::Storage::open(server.data_dir(), std::move(o));
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    auto& st = *opened.value();
    const auto number = [&](const std::string& key) {
        auto v = st.store_get(0, key);
        return v && v.value() && v.value()->is_number() ? v.value()->number() : -1.0;
    };
    EXPECT_EQ(number("planet_bdb_index>HOME"), 3);
    EXPECT_EQ(number("bdb_planet_index>3"), 1);
    EXPECT_EQ(number("planet_lock_owner>HOME"), 42);
    EXPECT_EQ(number("planet_bdb_index>SHACK"), 6);
    EXPECT_GT(number("store_creator>planet_bdb_index>HOME"), 0) << "the creator is recorded";
    EXPECT_EQ(number("store_creator>planet_bdb_index>HOME"), 1.0 * number("store_creator>planet_lock_owner>HOME"));
}

} // namespace
