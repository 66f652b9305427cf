// service/windows/doc_frame.cpp
// The shared frame of the framed windows. Offsets are fractions of the room: the closed
// frame waits one room height below its place, the frame moved aside one above it.
#include "service/windows/doc_frame.h"

namespace service::windows {

std::string frame_styles(const FrameLook& look) {
    std::string s = R"(
overlay: {
    background: 0;
    open: { background-alpha: 0.5; }
    close: { background-alpha: 0; }
}
window: {
)";
    s += look.fixed_height ? "    width: preferred; height: preferred; min-height: 300; preferred-height: 500;\n"
                           : "    width: preferred; height: min;\n";
    s += R"(    min-width: 200; preferred-width: 640; center: true;
    drop-shadow: 2; drop-shadow-intensity: 0.04; drop-shadow-spread: 10;
    open: { y-offset: 0; tween-speed: 0.3; }
    close: { y-offset: 1; tween-speed: 0.3; }
    extrawindow: { y-offset: -1; }
    unextrawindow: { y-offset: 0; }
    error: { x-offset: 0.005; tween-type: shake; tween-speed: 1; }
}
contents: { width: max; height: max; padding: 20; }
titlebar: {
    width: max; height: 52;
)";
    s += look.centred_title ? "    title: { color: @c_text; font: @f_title; width: max; height: max; center: 1; }\n"
                            : "    title: { color: @c_text; font: @f_title; width: max; height: max; }\n";
    s += "    closearrow: {\n        height: max; color: @c_text; width: 32;";
    s += look.floating_arrow ? " horizontal-float: 1;\n" : "\n";
    s += R"(        hover: { arrow-size: 15; arrow-length: 34; alpha: 1.0; tween-speed: 0.2; }
        unhover: { arrow-size: 10; arrow-length: 20; alpha: 0.5; tween-speed: 0.2; }
    }
}
backgrounds: {
    normal: { background-1: @c_background1; background-2: @c_background1; background-3: @c_background2; background-4: @c_background2; }
    highlight: { background-1: @c_button1; background-2: @c_button1; background-3: @c_button2; background-4: @c_button2; }
)";
    s += look.hover_tween
             ? "    hover: { background-1: @c_buttonhover1; background-2: @c_buttonhover1; background-3: "
               "@c_buttonhover2; background-4: @c_buttonhover2; tween-speed: 0.1; }\n"
             : "    hover: { background-1: @c_buttonhover1; background-2: @c_buttonhover1; background-3: "
               "@c_buttonhover2; background-4: @c_buttonhover2; }\n";
    s += R"(}
border: { border-size: 1; border-color: @c_border; }
)";
    return s;
}

std::string frame_open(const std::string& title_name, const std::string& title_text, const std::string& close_name) {
    std::string s = R"(
<canvas name[overlay] style[overlay, overlay.close] open[overlay.open] close[overlay.close]
        extrawindow[overlay.close] unextrawindow[overlay.open]>
  <canvas name[window] style[window, window.close, backgrounds.normal, border]
          open[window.open] close[window.close] extrawindow[window.extrawindow]
          unextrawindow[window.unextrawindow] error[window.error]>
    <multielement name[titlebar] style[titlebar, backgrounds.highlight]>
)";
    s += "      <label name[" + title_name + "] style[titlebar.title]>" + title_text + "</label>\n";
    if (!close_name.empty())
        s += "      <arrow name[" + close_name +
             "] style[titlebar.closearrow, titlebar.closearrow.unhover]\n"
             "             hover[titlebar.closearrow.hover] unhover[titlebar.closearrow.unhover] />\n";
    s += "    </multielement>\n";
    return s;
}

std::string frame_close() { return "  </canvas>\n</canvas>\n"; }

}  // namespace service::windows
