// ui/layout/wle_events.cpp
// The interface event queue. The two queues always change together, so entry k of the
// id queue belongs to entry k of the name queue.
#include "ui/layout/wle_events.h"

#include "ui/layout/wle_store.h"

namespace wle {

void wle_register_event(Engine& e, ElementId element, const std::string& name) {
    if (wle_true(wle_num(e, element, slot::disable_events))) return;
    if (e.__handler_remap) {
        // The filter runs from a handle of its own: replacing the filter or resetting
        // the engine inside it leaves the running closure alive until it returns.
        const std::shared_ptr<const EventFilter> filter = e.__handler_remap;
        const unsigned init = e.__init_epoch;
        if (!(*filter)(element, name) || init != e.__init_epoch) return;
    }
    e.__event_queue_el.push_back(element);
    e.__event_queue_ev.push_back(name);
}

void wle_register_handler(Engine& e, EventFilter filter) {
    e.__handler_remap = filter ? std::make_shared<const EventFilter>(std::move(filter)) : nullptr;
}

bool wle_event_empty(const Engine& e) { return e.__event_queue_el.empty(); }

ElementId wle_event_element(const Engine& e) {
    return e.__event_queue_el.empty() ? none : e.__event_queue_el.front();
}

std::string wle_event_name(const Engine& e) {
    return e.__event_queue_ev.empty() ? std::string() : e.__event_queue_ev.front();
}

void wle_event_dequeue(Engine& e) {
    if (e.__event_queue_el.empty()) return;
    e.__event_queue_el.pop_front();
    e.__event_queue_ev.pop_front();
}

}  // namespace wle
