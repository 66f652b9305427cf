// service/windows/doc_login.cpp
// The login window: user name and password boxes (the password drawn masked), the
// error label that unfolds under them, and the buttons. It starts in the account look;
// the guest look (on-special) folds the password box away and shows the guest hint.
#include "service/windows/doc_frame.h"
#include "service/windows/window_documents.h"

#include <string>

namespace service::windows {

namespace {

const char* form_styles = R"(
textboxes: { height: min; margin-bottom: 5; }
textbox: {
    width: max; font: @f_text; color: @c_text; tip-color: @c_grey_text;
    margin: { margin: 8; }
    show: { height: 40; alpha: 1; }
    hide: { height: 0; alpha: 0; }
}
error: {
    font: @f_small; color: @c_fault_color; text-wrapping: true; width: max;
    error: { alpha: 1; height: min; padding-top: 10; padding-bottom: 10; tween-speed: 0.5; }
    unerror: { alpha: 0; height: 0; tween-speed: 0.5; }
}
button: { width: max; height: 52; font: @f_text; color: @c_text; margin: 5; }
buttonrow: { width: max; }
bottom: { width: max; height: min; vertical-float: true; }
guest: {
    width: min; height: max; font: @f_text; color: @c_text;
    show: { width: min; alpha: 1; padding-left: 40; padding-right: 40; tween-speed: 0.3; }
    hide: { width: 0; alpha: 0; padding-left: 0; padding-right: 0; tween-speed: 0.3; }
}
tos: { font: @f_small; text-wrapping: true; width: max; height: 50; margin-bottom: -20; color: @c_text; }
)";

const char* form = R"(
    <canvas name[contents] style[contents]>
      <container name[textboxes] style[textboxes]>
        <textbox name[login.username] style[textbox, backgrounds.normal, textbox.margin, textbox.show, border]
                 property[tip-text=@txt_username] />
        <textbox name[login.password] style[textbox, backgrounds.normal, textbox.margin, textbox.show, border]
                 property[tip-text=@txt_password] property[password=1]
                 special[textbox.hide] unspecial[textbox.show] />
      </container>
      <label name[login.error] style[error, error.unerror] error[error.error] unerror[error.unerror]></label>
      <container name[bottom] style[bottom]>
        <multielement name[buttonrow] style[buttonrow]>
          <button name[login.login] style[button, backgrounds.highlight, border] hover[backgrounds.hover]
                  unhover[backgrounds.highlight]>@txt_login</button>
          <label name[login.guest] style[guest, guest.hide] special[guest.show] unspecial[guest.hide]>as a guest</label>
          <button name[login.register] style[button, backgrounds.normal, border] hover[backgrounds.hover]
                  unhover[backgrounds.normal]>@txt_register</button>
        </multielement>
        <label name[tos] style[tos]>@txt_tos</label>
      </container>
    </canvas>
)";

}  // namespace

std::string_view doc_login() {
    static const std::string text = [] {
        FrameLook look;
        look.centred_title = look.floating_arrow = look.hover_tween = true;
        return "<constants></constants>\n<styles>" + frame_styles(look) + form_styles + "</styles>\n<layout>" +
               frame_open("title", "@txt_login", "login.close") + form + frame_close() + "</layout>\n";
    }();
    return text;
}

}  // namespace service::windows
