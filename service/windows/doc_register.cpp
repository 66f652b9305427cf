// service/windows/doc_register.cpp
// The register window: user name, e-mail and the password typed twice (both drawn
// masked), the error label, and the register button. The service judges the texts.
#include "service/windows/doc_frame.h"
#include "service/windows/window_documents.h"

#include <string>

namespace service::windows {

namespace {

// Holds just the groups the form adds. The form also names backgrounds, border and contents, which
// are not defined here and so have to come from frame_styles.
const char* form_styles = R"(
textboxes: { height: min; margin-bottom: 5; }
textbox: {
    width: max; font: @f_text; color: @c_text; tip-color: @c_grey_text;
    margin: { margin: 8; }
    show: { height: 40; alpha: 1; }
}
error: {
    font: @f_small; color: @c_fault_color; text-wrapping: true; width: max;
    error: { alpha: 1; height: min; padding-top: 10; padding-bottom: 10; tween-speed: 0.5; }
    unerror: { alpha: 0; height: 0; tween-speed: 0.5; }
}
button: { width: max; height: 52; font: @f_text; color: @c_text; margin: 5; }
buttonrow: { width: max; }
bottom: { width: max; height: min; vertical-float: true; }
)";

// XHandler_register finds the four text boxes by these names and sends nothing if one is missing;
// XHandler_register_callback treats a missing register.error as fatal. The error label starts in
// error.unerror, with alpha 0 and height 0, so it takes no room until the window's error event is
// performed.
const char* form = R"(
    <canvas name[contents] style[contents]>
      <container name[textboxes] style[textboxes]>
        <textbox name[register.username] style[textbox, backgrounds.normal, textbox.margin, textbox.show, border]
                 property[tip-text=@txt_username] />
        <textbox name[register.mail] style[textbox, backgrounds.normal, textbox.margin, textbox.show, border]
                 property[tip-text=@txt_email] />
        <textbox name[register.password] style[textbox, backgrounds.normal, textbox.margin, textbox.show, border]
                 property[tip-text=@txt_password] property[password=1] />
        <textbox name[register.password-again] style[textbox, backgrounds.normal, textbox.margin, textbox.show, border]
                 property[tip-text=@txt_repeat_password] property[password=1] />
      </container>
      <label name[register.error] style[error, error.unerror] error[error.error] unerror[error.unerror]></label>
      <container name[bottom] style[bottom]>
        <multielement name[buttonrow] style[buttonrow]>
          <button name[register.register] style[button, backgrounds.highlight, border] hover[backgrounds.hover]
                  unhover[backgrounds.highlight]>@txt_register</button>
        </multielement>
      </container>
    </canvas>
)";

}  // namespace

std::string_view doc_register() {
    // Built on the first call and kept for the rest of the program, so the returned view stays
    // valid and later calls cost no joining. The order matters: both style parts go inside the
    // styles section, and the form goes between frame_open and frame_close, which wrap it. The
    // constants section is empty, so names such as @txt_username have to be global constants.
    static const std::string text = "<constants></constants>\n<styles>" + frame_styles({}) + form_styles +
                                    "</styles>\n<layout>" + frame_open("title", "@txt_register", "register.close") +
                                    form + frame_close() + "</layout>\n";
    return text;
}

}  // namespace service::windows
