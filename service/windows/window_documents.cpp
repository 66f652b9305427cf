// service/windows/window_documents.cpp
// The built-in document of each window type.
#include "service/windows/window_documents.h"

namespace service::windows {

// Picks the built-in text by window type; the four list windows hand their type on to one shared
// template, and a value outside the enumeration yields an empty view.
std::string_view window_document(WindowType type) {
    switch (type) {
    case wt_login: return doc_login();
    case wt_register: return doc_register();
    case wt_message: return doc_message();
    case wt_update: return doc_update();
    case wt_keyboard: return doc_keyboard();
    case wt_highscore: case wt_achievements: case wt_statistics: case wt_friends: return doc_list(type);
    }
    return {};
}

}  // namespace service::windows
