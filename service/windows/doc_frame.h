// service/windows/doc_frame.h
// The styles of the framed windows (login, register, update and the four lists): the
// dimming overlay, the centred frame that slides in from below, moves aside, and
// shakes on an error, its title bar with a close arrow, and the background looks.
#pragma once

#include <string>

namespace service::windows {

struct FrameLook {
    bool centred_title = false;      // the login window centres its title
    bool floating_arrow = false;     // and floats its close arrow to the right
    bool hover_tween = false;        // and tweens into its hover look in 0.1 s
    bool fixed_height = false;       // the list windows are of a preferred height
};

// The styles section's frame part (without the <styles> tags).
std::string frame_styles(const FrameLook& look);

// The opening of the element tree: overlay, frame and title bar with the title label
// (name and text given) and, when close_name is not empty, the close arrow. The caller
// closes the frame and the overlay with frame_close().
std::string frame_open(const std::string& title_name, const std::string& title_text, const std::string& close_name);
std::string frame_close();

}  // namespace service::windows
