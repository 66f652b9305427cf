// service/windows/window_documents.h
// The built-in window documents, one text per window type, read by the layout engine's
// reader like any other document. Each has a root named `overlay` with an on-close
// state (its tween end marks the window closed) and a frame named `window`.
#pragma once

#include "service/windows/windows_state.h"

#include <string_view>

namespace service::windows {

// The built-in document of a window type; the text lives as long as the program.
std::string_view window_document(WindowType type);

// Each document's own text (doc_*.cpp).
std::string_view doc_login();
std::string_view doc_register();
std::string_view doc_message();
std::string_view doc_update();
std::string_view doc_keyboard();
// The four list windows share one template (doc_lists.cpp).
std::string_view doc_list(WindowType type);

}  // namespace service::windows
