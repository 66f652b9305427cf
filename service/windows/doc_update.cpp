// service/windows/doc_update.cpp
// The update window: the register window's frame without a close arrow (nobody closes
// it), and a progress bar whose inner box the once-a-second refresh widens.
#include "service/windows/doc_frame.h"
#include "service/windows/window_documents.h"

#include <string>

namespace service::windows {

namespace {

const char* bar_styles = R"(
progressbar: {
    width: max; height: 52;
    outside: { border-size: 1; border-color: @c_border; }
    inside: { background-1: @c_button1; background-2: @c_button1; background-3: @c_button2; background-4: @c_button2; width: 0; }
}
)";

const char* contents = R"(
    <canvas name[contents] style[contents]>
      <canvas name[update.progressbox] style[progressbar, progressbar.outside]>
        <canvas name[update.progress] style[progressbar, progressbar.inside]></canvas>
      </canvas>
    </canvas>
)";

}  // namespace

std::string_view doc_update() {
    static const std::string text = "<constants></constants>\n<styles>" + frame_styles({}) + bar_styles +
                                    "</styles>\n<layout>" + frame_open("title", "@txt_updating_game", "") +
                                    contents + frame_close() + "</layout>\n";
    return text;
}

}  // namespace service::windows
