// End to end: instance synchronisation between three clients of one session. One-time
// copies appear once and never sync again; extended and full syncs relay variables,
// moves, destruction and hand-over; a receiver's copy that vanishes leaves the owner's
// instance alone. Real server, headless clients, loopback.
#include "e2e_sync_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using e2e_sync::Player;
using e2e_sync::Server;
using service::SyncKey;

// Steps three clients of one server together until a condition holds on them, which is how each
// test waits for network effects. The tests call start first, since a, b and c are null until
// then, act on one client through its game or the service calls, then poll the others. Sync ids
// are shared between clients while instance ids are looked up on one client, so the key has to fit
// the place it is used. The server is declared first and so outlives the players on destruction.
struct Trio {
    Server server{e2e_accounts::kConfig};
    std::unique_ptr<Player> a, b, c;
    bool start(const std::string& tag) {
        if (server.port() <= 0) return false;
        a = std::make_unique<Player>(server.port(), tag + "_a");
        b = std::make_unique<Player>(server.port(), tag + "_b");
        c = std::make_unique<Player>(server.port(), tag + "_c");
        if (!a->login() || !b->login() || !c->login()) return false;
        a->join(tag);
        b->join(tag);
        c->join(tag);
        return run([&] { return a->knows(*b) && a->knows(*c) && b->knows(*c) && c->knows(*a); });
    }
    bool run(const std::function<bool()>& done, int frames = 3000) {
        return e2e_sync::run_all({a.get(), b.get(), c.get()}, done, frames);
    }
    void frames(int n) { e2e_sync::run_frames({a.get(), b.get(), c.get()}, n); }
};

// Null means none or several, so a wait on this does not succeed while a client holds a duplicate.
// Callers that dereference the result rely on such a wait having just passed.
rt::Instance* only(Player& p, rt::KindIndex kind) {
    auto all = p.all_of(kind);
    return all.size() == 1 ? all[0] : nullptr;
}

TEST(E2ESync, OneTimeCopyAppearsExactlyOnceOnEveryOtherClientAndNeverSyncsAgain) {
    Trio t;
    ASSERT_TRUE(t.start("once"));
    // No sync call follows: creating the ghost is enough to send it.
    rt::Instance* ghost = t.a->game().instance_create(300, 300, t.a->ghost);
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(t.run([&] { return only(*t.b, t.b->ghost) && only(*t.c, t.c->ghost); }));
    t.frames(60);   // a copy that synced itself would have made more by now
    // The sender is counted too, so a copy echoed back to it would show as a second ghost.
    for (Player* p : {t.a.get(), t.b.get(), t.c.get()})
        EXPECT_EQ(p->all_of(p->ghost).size(), 1u) << p->name << " holds exactly one ghost";
    for (Player* p : {t.b.get(), t.c.get()}) {
        auto* copy = dynamic_cast<e2e_sync::obj_ghost*>(only(*p, p->ghost));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->x, 300);
        EXPECT_EQ(copy->y, 300);
        EXPECT_EQ(copy->get("owner").to_number(), static_cast<double>(t.a->id()));
        EXPECT_EQ(copy->event12, 1) << "user event 12 ran once on the copy";
        EXPECT_EQ(p->o().__instance.size(), 0u) << "a one-time copy keeps no record";
    }
}

TEST(E2ESync, ExtendedSyncRelaysVariablesAndDestruction) {
    Trio t;
    ASSERT_TRUE(t.start("ext"));
    rt::Instance* box = t.a->game().instance_create(400, 20, t.a->box);
    // These calls name no instance: the variables go with the sync call that follows, so they have
    // to come first.
    service::orb_instance_sync_var_add(t.a->o(), rt::Value("hp"), 10.0);
    service::orb_instance_sync_var_add(t.a->o(), rt::Value("label"), rt::Value("crate #1"));
    service::orb_instance_sync(t.a->o(), static_cast<double>(box->id), static_cast<double>(service::is_extended));
    // Read before any frame has run, so the id is already set locally when the sync call returns.
    const int64_t sync_id = box->get("syncID").to_number();
    ASSERT_GT(sync_id, service::sync_id_base);
    ASSERT_TRUE(t.run([&] { return only(*t.b, t.b->box) && only(*t.c, t.c->box); }));
    for (Player* p : {t.b.get(), t.c.get()}) {
        auto* copy = dynamic_cast<e2e_sync::obj_box*>(only(*p, p->box));
        EXPECT_EQ(copy->x, 400);
        EXPECT_EQ(copy->y, 20);
        EXPECT_EQ(copy->get("syncID").to_number(), sync_id);
        EXPECT_EQ(copy->seen["hp"], rt::Value(10.0));
        EXPECT_EQ(copy->seen["label"], rt::Value("crate #1"));
        // Looked up by the copy's own local id, which shows that the receiver has tied its
        // instance to the sync record.
        EXPECT_EQ(service::orb_instance_get_owner(p->o(), SyncKey::instance(copy->id)), t.a->id());
    }
    // The new value differs from the 10 already relayed, so a stale variable cannot satisfy the
    // wait.
    service::orb_instance_set(t.a->o(), SyncKey::sync(sync_id), "hp", 4.0);
    ASSERT_TRUE(t.run([&] {
        return service::orb_instance_get_real(t.b->o(), SyncKey::sync(sync_id), "hp") == 4 &&
               service::orb_instance_get_real(t.c->o(), SyncKey::sync(sync_id), "hp") == 4;
    }));
    service::orb_instance_sync_destroy(t.a->o(), SyncKey::instance(box->id));
    ASSERT_TRUE(t.run([&] { return t.b->all_of(t.b->box).empty() && t.c->all_of(t.c->box).empty(); }))
        << "the owner's destroy removes every copy";
    EXPECT_TRUE(t.b->o().__instance.empty());
    EXPECT_TRUE(t.c->o().__instance.empty());
    EXPECT_EQ(t.a->all_of(t.a->box).size(), 1u) << "the owner's own instance is the game's to destroy";
}

TEST(E2ESync, FullSyncRelaysMovesAndHandOverAndAVanishedCopyLeavesTheOwnerAlone) {
    Trio t;
    ASSERT_TRUE(t.start("full"));
    rt::Instance* box = t.a->game().instance_create(1001, 2001, t.a->box);
    // With the full kind no later sync call is needed: the plain writes to x and y below are
    // relayed.
    service::orb_instance_sync(t.a->o(), static_cast<double>(box->id), static_cast<double>(service::is_full));
    const int64_t sync_id = box->get("syncID").to_number();
    ASSERT_TRUE(t.run([&] { return only(*t.b, t.b->box) && only(*t.c, t.c->box); }));

    // The owner moves its instance; the copies follow to the same place.
    box->x = 1100;
    box->y = 1950;
    // The bound is strict: for a target of 1100, 1099.6 passes and 1099.5 does not. A missing or
    // doubled box counts as not there.
    auto at = [](Player& p, double x, double y) {
        rt::Instance* i = only(p, p.box);
        return i && std::fabs(i->x - x) < 0.5 && std::fabs(i->y - y) < 0.5;
    };
    ASSERT_TRUE(t.run([&] { return at(*t.b, 1100, 1950) && at(*t.c, 1100, 1950); }));

    // Hand-over: the service names another member the owner, the same on every client.
    service::orb_instance_handover(t.a->o(), SyncKey::sync(sync_id));
    // Assigned inside the wait and kept from its last pass. It stays null while A still sees
    // itself as owner.
    Player* heir = nullptr;
    ASSERT_TRUE(t.run([&] {
        const double owner = service::orb_instance_get_owner(t.a->o(), SyncKey::sync(sync_id));
        heir = owner == t.b->id() ? t.b.get() : owner == t.c->id() ? t.c.get() : nullptr;
        if (!heir) return false;
        // The news can reach the clients in different frames, so B and C must also agree with A's
        // view before the wait ends.
        for (Player* p : {t.b.get(), t.c.get()})
            if (service::orb_instance_get_owner(p->o(), SyncKey::sync(sync_id)) != heir->id()) return false;
        return true;
    }));
    // Either client may be chosen, so the rest of the test goes by role and not by name.
    Player* bystander = heir == t.b.get() ? t.c.get() : t.b.get();
    EXPECT_EQ(service::orb_instance_is_owner(heir->o(), SyncKey::sync(sync_id)), 1);
    EXPECT_EQ(service::orb_instance_is_owner(t.a->o(), SyncKey::sync(sync_id)), 0);
    // Now the heir's moves are the ones relayed; A's instance follows them.
    only(*heir, heir->box)->x = 1200;
    // Only x was written, so y must still be the 1950 that the heir's copy took from A earlier.
    ASSERT_TRUE(t.run([&] { return at(*t.a, 1200, 1950) && at(*bystander, 1200, 1950); }));

    // The bystander's copy vanishes on its client alone: it forgets the record, the
    // owner's instance and A's copy stay.
    bystander->game().instance_destroy(only(*bystander, bystander->box)->id);
    ASSERT_TRUE(t.run([&] { return bystander->o().__instance.empty(); }));
    // An absence cannot be waited for, so these frames give a wrongly relayed destroy time to
    // arrive.
    t.frames(40);
    EXPECT_NE(only(*t.a, t.a->box), nullptr);
    EXPECT_NE(only(*heir, heir->box), nullptr) << "the owner's instance is not destroyed";
    EXPECT_EQ(heir->o().__instance.size(), 1u);
    EXPECT_EQ(t.a->o().__instance.size(), 1u);

    // The owner's instance vanishing ends the sync everywhere.
    heir->game().instance_destroy(only(*heir, heir->box)->id);
    // A created the box but no longer owns it, so it now loses its instance like any receiver. The
    // bystander is left out because its copy and record are already gone.
    ASSERT_TRUE(t.run([&] { return t.a->all_of(t.a->box).empty() && t.a->o().__instance.empty(); }));
}

} // namespace
