// tests/windows/windows_fixture.h
// A headless client with the service windows attached: the real client library over
// loopback (port 1 for a client that never connects), scripted dialogs that record
// what was shown, and helpers to run frames, click elements and read them back.
#pragma once

#include "../support/e2e_client.h"
#include "runtime/dialogs.h"
#include "service/windows/orb_show.h"
#include "service/windows/windows_attach.h"
#include "service/windows/windows_state.h"
#include "service/windows/xwindow_frame.h"
#include "ui/layout/wle_store.h"

#include <string>
#include <vector>

namespace wintest {

using namespace service::windows;

struct WindowsClient {
    explicit WindowsClient(int port = 1) : client(port), w(client.o()) {
        windows_attach(client.o(), w);
        client.restart();  // orb_init again, now through the windows' hooks
    }

    e2e_support::Client client;
    Windows w;

    service::Orb& o() { return client.o(); }
    wle::Engine& e() { return w.engine; }
    rt::Game& game() { return client.game; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) client.frame();
    }
    bool run_until(const std::function<bool()>& done, int max_frames = 3000) {
        return client.run_until(done, max_frames);
    }

    wle::ElementId find(WindowType type, const char* name) { return wle::wle_find(w.engine, w.root(type), name); }
    double num(wle::ElementId el, int s) { return wle::wle_num(w.engine, el, s); }
    std::string text(wle::ElementId el) { return wle::wle_slot(w.engine, el, wle::slot::text).to_string(); }
    std::string text(WindowType type, const char* name) { return text(find(type, name)); }

    // Presses the left button over the middle of an element for one frame, then lets go.
    void click(wle::ElementId el) {
        const double x = (num(el, wle::slot::x1) + num(el, wle::slot::x2)) / 2;
        const double y = (num(el, wle::slot::y1) + num(el, wle::slot::y2)) / 2;
        game().input.mouse_move(x, y);
        frames(1);
        game().input.mouse_down(rt::MouseButton::left);
        frames(1);
        game().input.mouse_up(rt::MouseButton::left);
        frames(1);
    }
    void click(WindowType type, const char* name) { click(find(type, name)); }

    // The texts of every error dialog shown so far (fatal or not).
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        auto* d = dynamic_cast<rt::ScriptedDialogs*>(game().platform().dialogs.get());
        if (d)
            for (const auto& a : d->asked())
                if (a.kind == rt::ScriptedDialogs::Kind::error) out.push_back(a.text);
        return out;
    }
    bool fatal_shown() {
        auto* d = dynamic_cast<rt::ScriptedDialogs*>(game().platform().dialogs.get());
        return d && d->fatal_shown();
    }
};

}  // namespace wintest
