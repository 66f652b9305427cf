// bench/layout/bench_layout.cpp
// Reads and lays out a window of 1,000 elements (250 rows of a scroll list, each a row
// of three labels) and prints microseconds: reading the document, loading it (reading
// plus its ten layouts), a full layout that measures every text, and a relayout after
// one label's text changed. Each figure is the median of several runs. Beside them,
// as the anchor of the same run, one walk over the window's subtree cache reading the
// eight slots a layout reads of every element (what visiting each element costs).
// Last, a list's rows replaced by 400,000 rows, once as they are and once ending in an
// unknown tag: the failed reading (which destroys every row it made) should cost about
// what the good one does.
#include "runtime/text_metrics.h"
#include "ui/layout/wle_engine.h"
#include "ui/layout/wle_init.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string document(int rows) {
    std::string d = "<constants>@row_h:30;</constants><styles>"
                    "list: { width: max; height: max; padding: 4; }\n"
                    "row: { width: max; height: @row_h; background: @c_background1; border: { border-size: 1; } }\n"
                    "cell: { width: max; height: max; font: @f_text; color: @c_text; margin: 2; }\n"
                    "</styles><layout><canvas name[window]><scrollbox name[list] style[list]>\n";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        d += "<multielement name[row" + n + "] style[row]><label name[name" + n + "] style[cell]>Player " + n +
             "</label><label style[cell]>" + std::to_string(i * 37 % 1000) +
             "</label><label style[cell]>@txt_online</label></multielement>\n";
    }
    return d + "</scrollbox></canvas></layout>";
}

double median_us(int runs, const std::function<void()>& setup, const std::function<void()>& fn) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        setup();
        const auto a = std::chrono::steady_clock::now();
        fn();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main() {
    const rt::FixedTextMetrics metrics(8, 16);
    wle::Engine e;
    e.host.metrics = &metrics;
    int fonts = 0;
    e.host.font_add = [&](const wle::FontRequest&) { return fonts++; };
    const std::string doc = document(250);
    const std::string_view layout_text = [&] {
        const size_t a = doc.find("<layout>") + 8;
        return std::string_view(doc).substr(a, doc.find("</layout>") - a);
    }();

    wle::ElementId root = -1;
    const double read = median_us(
        21, [&] { wle::wle_init(e); },
        [&] {
            const int constants = wle::wle_parse_valuelist(e, "@row_h:30;", e.__constant_map);
            const int styles = e.style_maps.create();
            const size_t s = doc.find("<styles>") + 8;
            for (const auto& [k, v] : *e.constant_maps.get(e.__constant_map)) e.constant_maps.get(constants)->emplace(k, v);
            wle::wle_parse_styles(e, std::string_view(doc).substr(s, doc.find("</styles>") - s), styles, constants);
            root = wle::wle_parse_layout(e, layout_text, styles, constants, -1);
        });
    const double load = median_us(21, [&] { wle::wle_init(e); }, [&] { root = wle::wle_load(e, doc); });

    int elements = 0;
    for (size_t i = 0; i < e.__winel.size(); ++i) elements += e.__winel[i].alive ? 1 : 0;

    const double full = median_us(
        51,
        [&] {
            for (size_t i = 0; i < e.__winel.size(); ++i) wle::wle_put(e, static_cast<int>(i), wle::slot::content_changed, 1);
        },
        [&] { wle::wle_position(e, root, 0, 0, 1408, 800); });
    const wle::ElementId label = wle::wle_find(e, root, "name125");
    int n = 0;
    const double relayout = median_us(
        51,
        [&] {
            wle::wle_put(e, label, wle::slot::text, "Renamed player " + std::to_string(n++));
            wle::wle_put(e, label, wle::slot::content_changed, 1);
        },
        [&] { wle::wle_position(e, root, 0, 0, 1408, 800); });

    volatile double sink = 0;
    const double walk = median_us(
        51, [] {},
        [&] {
            double sum = 0;
            for (const wle::ElementId el : wle::wle_cache(e, root).items) {
                for (int s : {wle::slot::x1, wle::slot::y1, wle::slot::x2, wle::slot::y2, wle::slot::render_min_width,
                              wle::slot::render_max_width, wle::slot::render_min_height, wle::slot::render_max_height})
                    sum += wle::wle_num(e, el, s);
            }
            sink = sum;
        });
    (void)sink;

    std::printf("elements in the window: %d\n", elements);
    std::printf("read (three scanners):        %9.1f us\n", read);
    std::printf("load (read + ten layouts):    %9.1f us\n", load);
    std::printf("full layout (all text):       %9.1f us   (goal under 150 us)\n", full);
    std::printf("relayout after one text:      %9.1f us   (goal under 30 us)\n", relayout);
    std::printf("anchor: one walk, 8 slots each: %7.1f us   (full layout %.0fx, relayout %.1fx of it)\n", walk,
                full / walk, relayout / walk);

    // 400,000 rows read into a list, with and without a bad tag after the last row.
    std::string rows;
    for (int i = 0; i < 400000; ++i) rows += "<label>Row</label>";
    const std::string bad_rows = rows + "<nosuchtag>";
    const auto replace_ms = [&](const std::string& markup) {
        return median_us(
                   3,
                   [&] {
                       wle::wle_init(e);
                       root = wle::wle_load(e, doc);
                   },
                   [&] {
                       try {
                           wle::wle_replace_children(e, root, wle::wle_find(e, root, "list"), markup);
                       } catch (const wle::FatalError&) {
                       }
                   }) /
               1000;
    };
    const double good_rows = replace_ms(rows), failed_rows = replace_ms(bad_rows);
    std::printf("400,000 rows read:             %9.1f ms\n", good_rows);
    std::printf("400,000 rows and a bad tag:    %9.1f ms   (%.2fx the good reading; goal about 1x)\n", failed_rows,
                failed_rows / good_rows);
    return 0;
}
