// ui/layout/wle_events.h
// The interface event queue: pairs of an element id and an event name, raised by the
// per-frame step and drained once per frame by the service windows.
#pragma once

#include "ui/layout/wle_engine.h"

#include <functional>
#include <string>

namespace wle {

// Event names the engine raises.
inline constexpr const char* ev_mouse_hover = "mouse-hover";
inline constexpr const char* ev_mouse_unhover = "!mouse-hover";
inline constexpr const char* ev_mouse_press = "mouse-press";
inline constexpr const char* ev_mouse_release = "!mouse-press";
inline constexpr const char* ev_submit = "submit";
inline constexpr const char* ev_keypress = "keypress";
inline constexpr const char* ev_tween_end = "!tween";

// Queues one event, unless the element has disable-events or the filter refuses it.
// The filter may call anything of the engine, wle_init and wle_register_handler
// included; an event whose engine was reset meanwhile is not queued.
void wle_register_event(Engine& e, ElementId element, const std::string& name);
// Sets the event filter; an empty function removes it. A filter may call this.
void wle_register_handler(Engine& e, EventFilter filter);
bool wle_event_empty(const Engine& e);
// The oldest event's element (-1) and name ("") when the queue is empty.
ElementId wle_event_element(const Engine& e);
std::string wle_event_name(const Engine& e);
void wle_event_dequeue(Engine& e);

}  // namespace wle
