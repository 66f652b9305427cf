// tests/layout/test_wle_reader.cpp
// The window document reader: every value form, every error message byte for byte,
// and the behaviours of the three scanners.
#include "ui/layout/wle_init.h"
#include "ui/layout/wle_layout.h"
#include "ui/layout/wle_reader.h"
#include "ui/layout/wle_store.h"
#include "wle_test_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace wle;

namespace {

// Wraps three raw section bodies in their tags, in the order constants, styles, layout. Nothing is
// escaped, so a test can place broken text in a section and have it reach the reader unchanged.
std::string doc(const std::string& constants, const std::string& styles, const std::string& layout) {
    return "<constants>" + constants + "</constants><styles>" + styles + "</styles><layout>" + layout +
           "</layout>";
}

// One engine with two maps at hand. The map in styles is fresh and starts with no blocks of its
// own, while constants is the handle of the engine's global constant map. Tests that call
// wle_parse_styles or wle_parse_layout directly share these two; a document read with wle_load
// gets its own maps, reached through its root element.
struct Reader : TestEngine {
    int styles = e.style_maps.create();
    int constants = e.__constant_map;

    // Reads against the shared style map, so a block named in the markup must first have been put
    // there with wle_parse_styles. A parent of -1 means the elements read are top-level.
    ElementId layout(const std::string& markup, ElementId parent = -1) {
        return wle_parse_layout(e, markup, styles, constants, parent);
    }
    ElementId load(const std::string& constants_text, const std::string& styles_text,
                   const std::string& layout_text) {
        return wle_load(e, doc(constants_text, styles_text, layout_text));
    }
    rt::Value get(ElementId el, int s) { return wle_slot(e, el, s); }
    // Looks the name up in the style map of the loaded document, not in the styles member. Nested
    // blocks are asked for by dotted name, such as "window.open", and an undefined name is a fatal
    // error instead of an empty result.
    const PropertyMap& style(ElementId root, const char* name) {
        return *e.property_maps.get(wle_find_style(e, wle_get_styledata(e, root), name));
    }
    const ConstantMap& constants_of(ElementId root) { return *e.constant_maps.get(wle_get_constantdata(e, root)); }
};

}  // namespace

TEST(WleValues, EveryFormReadsAsItsValue) {
    Reader r;
    struct Row {
        const char* text;
        rt::Value value;
    };
    // Hex digits form one number with the first digit highest, so $FF0000 is 0xFF0000. One bad
    // digit makes the whole value 0: $fg does not become 15. A leading quote drops the first and
    // the last character whatever the last one is, hence 'abc without a closing quote gives ab.
    // Keywords are matched by case, and text that is no keyword or finite number, such as inf or
    // 1e999, reads as 0.
    const Row rows[] = {
        {"$ff", 255},          {"$FF", 255},           {"$0000FF", 255},       {"$FF0000", 0xFF0000},
        {"$1b4764", 0x1B4764}, {"'abc'", "abc"},       {"\"a b\"", "a b"},     {"'abc", "ab"},
        {"'", ""},             {"''", ""},             {"@c_text", 0x1B4764},  {"@txt_login", "Login"},
        {"true", 1},           {"false", 0},           {"max", -11},           {"min", -10},
        {"preferred", -12},    {"top", 0},             {"bottom", 1},          {"stretch", 0},
        {"crop-center", 1},    {"crop", 2},            {"scale", 3},           {"sin", 1},
        {"ease", 2},           {"shake", 3},           {"12.5", 12.5},         {"-3", -3},
        {"0.005", 0.005},      {"True", 0},            {"MAX", 0},             {"abc", 0},
        {"", 0},               {"inf", 0},             {"nan", 0},             {"1e999", 0},
        {"$", 0},              {"$fg", 0},
    };
    // The source text is printed on a mismatch, since the line number is the same for all rows.
    for (const auto& row : rows)
        EXPECT_EQ(wle_parse_value(r.e, row.text, r.constants), row.value) << row.text;
}

TEST(WleErrors, EveryMessageIsExact) {
    // Longer than the 100 characters some messages quote, and doubled to 260 it exceeds the 150
    // quoted at '>'. The rows using it therefore check where the excerpt is cut as well as where
    // it starts.
    const std::string tail(130, 'x');
    struct Row {
        const char* what;
        // Takes the Reader as an argument so that the loop can hand each row a new engine. Rows
        // that build their input from tail capture it by reference.
        std::function<void(Reader&)> run;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"constant with map -1", [](Reader& r) { wle_parse_value(r.e, "@c_text", -1); },
         "Cannot use constants here: @c_text"},
        {"value naming a missing constant", [](Reader& r) { wle_parse_value(r.e, "@nope", r.constants); },
         "Constant does not exist: @nope"},
        {"document constant naming another",
         [](Reader& r) { r.load("a:1;b:@a;", "", "<canvas></canvas>"); }, "Constant does not exist: @a"},
        {"text naming a missing constant (trailing space)",
         [](Reader& r) { r.layout("<label>@txt_login </label>"); }, "Constant does not exist: @txt_login "},
        {"second ':' in a constant item",
         [&](Reader& r) { wle_parse_valuelist(r.e, "a:1:2;" + tail, -1); },
         "LAYML: Unexpected token ':' near " + (":2;" + tail).substr(0, 100)},
        {"quote in a constant's name",
         [](Reader& r) { wle_parse_valuelist(r.e, "\r\na'b:1;", -1); }, "LAYML: Unexpected token ''' near 'b:1;"},
        {"double quote in a constant's name",
         [](Reader& r) { wle_parse_valuelist(r.e, "a\"b:1;", -1); }, "LAYML: Unexpected token '\"' near \"b:1;"},
        {"style property outside every block",
         [](Reader& r) { wle_parse_styles(r.e, " alpha: 1;\n", r.styles, r.constants); },
         "Error while parsing styles: property 'alpha' out of bounds: ' alpha: 1;\n'"},
        {"unknown style property",
         [](Reader& r) { wle_parse_styles(r.e, "s:{colour:1;}", r.styles, r.constants); },
         "Unknown parameter: colour"},
        {"children in a style",
         [](Reader& r) { wle_parse_styles(r.e, "s:{children:1;}", r.styles, r.constants); },
         "Unknown parameter: children"},
        {"a tween copy in a style",
         [](Reader& r) { wle_parse_styles(r.e, "s:{tween_from:1;}", r.styles, r.constants); },
         "Unknown parameter: tween_from"},
        {"the surface in a style",
         [](Reader& r) { wle_parse_styles(r.e, "s:{surface:1;}", r.styles, r.constants); },
         "Unknown parameter: surface"},
        {"too many }",
         [](Reader& r) { wle_parse_styles(r.e, "a: {\n  alpha : 1 ;\n}\n}", r.styles, r.constants); },
         "Error while parsing styles: too many } at pos 13 in code a:{alpha:1;}}"},
        {"mark-up read without a style map",
         [](Reader& r) {
             // An element made with wle_create belongs to no document, so using it as the root
             // leaves wle_replace_children without a style map, and the lookup yields the -1 named
             // in the message.
             const ElementId lone = wle_create(r.e, type::canvas);
             wle_replace_children(r.e, lone, lone, "<label></label>");
         },
         "Style data is -1 (not found). Please check your parameters to wle_parse_layout"},
        {"unknown tag name at '>'", [](Reader& r) { r.layout("\n  <lable>hi</lable>"); },
         "Unknown tag name: 'lable' at line 1: ble>hi</lable> (1)"},
        {"unknown tag name at a blank (100 characters)",
         [&](Reader& r) { r.layout("<lable name[x]>" + tail); },
         "Unknown tag name: 'lable' at line 0: " + ("ble name[x]>" + tail).substr(0, 100) + " (1)"},
        {"unknown tag name at '>' (150 characters)",
         [&](Reader& r) { r.layout("\r\n<lable>" + tail + tail); },
         "Unknown tag name: 'lable' at line 2: " + ("ble>" + tail + tail).substr(0, 150) + " (1)"},
        {"empty tag name", [](Reader& r) { r.layout("< label>"); }, "Unknown tag name: '' at line 0: < label> (1)"},
        {"closing tag of an unknown name", [](Reader& r) { r.layout("<label></lable>"); },
         "Unknown tag name: 'lable' at line 0: ble> (1)"},
        {"parameter name without '['", [](Reader& r) { r.layout("<label name>"); },
         "LAYLS: Unfinished tagname label at position 12 near parameter name name"},
        {"'>' inside brackets", [](Reader& r) { r.layout("<label name[abc>"); },
         "LAYLS: Unfinished parameter label at position 16 near parameter name name"},
        {"wrong closing tag", [](Reader& r) { r.layout("<canvas><label></canvas>"); },
         "LAYLS: Wrong closing tag for 'label': canvas' at line 0: vas> (2)"},
        {"button closed as label", [](Reader& r) { r.layout("<button>\nOk</label>"); },
         "LAYLS: Wrong closing tag for 'button': label' at line 1: bel> (2)"},
        {"arrow without the blank before '/>'",
         [](Reader& r) { r.layout("<canvas><arrow/></canvas>"); },
         "LAYLS: Wrong closing tag for 'canvas': arrow' at line 0: ow/></canvas> (2)"},
        {"'[' in a text", [](Reader& r) { r.layout("<label>a[b</label>"); }, "Unexpected token '['"},
        {"'[' before the first tag", [](Reader& r) { r.layout(" [ <label></label>"); }, "Unexpected token '['"},
        {"'[' inside brackets", [](Reader& r) { r.layout("<label name[a[b]>"); }, "Unexpected token '['"},
        {"tag name and parameter run together across lines",
         [](Reader& r) { r.layout("<label\nname[x]></label>"); }, "Unexpected token '['"},
        {"',' in a text", [](Reader& r) { r.layout("<label>a,b</label>"); }, "Unexpected token ','"},
        {"']' in a text", [](Reader& r) { r.layout("<label>a]b</label>"); }, "Unexpected token ','"},
        {"',' among parameters", [](Reader& r) { r.layout("<label name[a],>"); }, "Unexpected token ','"},
        {"unknown parameter naming a style",
         [](Reader& r) {
             // The style has to exist for this message to appear. A parameter's style is looked up
             // before its name is judged, so with a missing style the next row gets "Undefined
             // style name" for the same misspelt parameter.
             wle_parse_styles(r.e, "s:{alpha:1;}", r.styles, r.constants);
             r.layout("<label nme[s]></label>");
         },
         "Unknown parameter name 'nme'"},
        {"unknown parameter naming no style", [](Reader& r) { r.layout("<label nme[x]></label>"); },
         "Undefined style name 'x'"},
        {"undefined style", [](Reader& r) { r.layout("<label style[nope]></label>"); },
         "Undefined style name 'nope'"},
        {"undefined state style", [](Reader& r) { r.layout("<label hover[nope]></label>"); },
         "Undefined style name 'nope'"},
        {"find_style of an undefined name", [](Reader& r) { wle_find_style(r.e, r.styles, "a.b"); },
         "Undefined style name 'a.b'"},
        {"misspelt property", [](Reader& r) { r.layout("<label property[widht=20]></label>"); },
         "Trying to access element widht"},
        {"property naming an id slot", [](Reader& r) { r.layout("<label property[children=3]></label>"); },
         "Trying to access element children"},
        {"property naming the surface", [](Reader& r) { r.layout("<label property[surface=3]></label>"); },
         "Trying to access element surface"},
        {"property naming a tween copy", [](Reader& r) { r.layout("<label property[tween_to=3]></label>"); },
         "Trying to access element tween_to"},
        {"property naming the cache", [](Reader& r) { r.layout("<label property[child-cache=3]></label>"); },
         "Trying to access element child-cache"},
        {"a cache in a style", [](Reader& r) { wle_parse_styles(r.e, "s:{child-cache:1;}", r.styles, r.constants); },
         "Unknown parameter: child-cache"},
    };
    for (const auto& row : rows) {
        // A new engine per row keeps a style or element from one case out of the next; the style s
        // defined by one row would otherwise change which error another row meets.
        Reader r;
        EXPECT_EQ(fatal_message([&] { row.run(r); }), row.message) << row.what;
    }
}

TEST(WleConstants, SectionRules) {
    Reader r;
    // Line breaks and tabs between items are dropped, so "\n\t@two" is keyed as "@two". The
    // closing "junk" has neither ':' nor ';' and adds no entry.
    const ElementId root = r.load("@c_text:5;\n\t@two:1;@two:2;@q:'a;b:c';@sp: 'x';@g:@c_border;@s: x ;junk",
                                  "", "<canvas></canvas>");
    const ConstantMap& c = r.constants_of(root);
    EXPECT_EQ(c.at("@c_text"), rt::Value(5));       // shadows the global one here only
    EXPECT_EQ(c.at("@two"), rt::Value(1));          // the first definition stands
    EXPECT_EQ(c.at("@q"), rt::Value("a;b:c"));      // quoted ';' and ':' stay
    EXPECT_EQ(c.at("@sp"), rt::Value(0));           // a space before the quote: no quoted text
    EXPECT_EQ(c.at("@g"), rt::Value(0x166DA6));     // a global constant may be used
    EXPECT_EQ(c.at("@txt_login"), rt::Value("Login"));  // globals the document lacks are copied
    EXPECT_EQ(c.count("@s"), 1u);
    EXPECT_EQ(c.count("junk"), 0u);
    // The 40 global constants are all present, with @c_text counted among them because the
    // document replaces its value rather than adding a key. The five additions are @two, @q, @sp,
    // @g and @s; the second @two adds nothing.
    EXPECT_EQ(c.size(), 40u + 5u);
    // A global set after the load does not reach the loaded document.
    wle_set_constant(r.e, "c_border", 1);
    EXPECT_EQ(r.constants_of(root).at("@c_border"), rt::Value(0x166DA6));
    EXPECT_EQ(r.constants_of(root).at("@c_text"), rt::Value(5));
}

TEST(WleConstants, SectionsStandInAnyOrder) {
    Reader r;
    const std::string in_order = doc("@k:7;", "s:{alpha:0.5;}", "<canvas style[s]><label>@k</label></canvas>");
    // The layout stands first here yet uses both the style s and the constant @k, so this reads
    // correctly only if sections are found by tag and the layout is read after the other two. Text
    // before, between and after the sections is skipped.
    const std::string reversed = "ignored<layout><canvas style[s]><label>@k</label></canvas></layout> between "
                                 "<styles>s:{alpha:0.5;}</styles><constants>@k:7;</constants> after";
    const ElementId a = wle_load(r.e, in_order);
    const ElementId b = wle_load(r.e, reversed);
    EXPECT_EQ(r.get(a, slot::alpha), rt::Value(0.5));
    EXPECT_EQ(r.get(b, slot::alpha), rt::Value(0.5));
    // A text consisting of a constant's name takes the constant's value with its type: the label
    // holds the number 7, not the string "7".
    EXPECT_EQ(r.get((*wle_children(r.e, b))[0], slot::text), rt::Value(7));
}

// Covers how shorthand and single properties combine, and how nested blocks are stored. The
// numbers used as map keys are slot indices, so the test also fixes which slots a property fills.
TEST(WleStyles, ShorthandsAlphaAndPrecedence) {
    Reader r;
    const ElementId root = r.load(
        "",
        "bg: { background: $0000FF; }\n"
        "bga1: { background-alpha: 0.5; background: 1; }\n"
        "bga2: { background: 1; background-alpha: 0.5; }\n"
        "one: { background-3: 7; }\n"
        "m1: { margin-left: 5; margin: 10; }\n"
        "m2: { margin: 10; margin-left: 5; }\n"
        "twice: { padding: 1; padding: 2; alpha: 0.1; alpha: 0.2; }\n"
        "quoted: { text: 'a b'; }\n"
        "window: { alpha: 0.3; open: { y-offset: 0; } }\n"
        "window: { alpha: 0.9; color: 1; }\n"
        "titlebar: { closearrow: { hover: { arrow-size: 15; } } height: 52; }",
        "<canvas></canvas>");
    // The background shorthand fills the four slots 20 to 23 with the colour and sets slot 24, the
    // background alpha, to 1 when the block gives none.
    const PropertyMap bg{{20, 255}, {21, 255}, {22, 255}, {23, 255}, {24, 1}};
    EXPECT_EQ(r.style(root, "bg"), bg);
    // An alpha written before the colour survives the default of 1, and one written after replaces
    // it, so the order of the two properties does not matter.
    EXPECT_EQ(r.style(root, "bga1").at(24), rt::Value(0.5));
    EXPECT_EQ(r.style(root, "bga2").at(24), rt::Value(0.5));
    // A single numbered background sets one slot, 20 + 3 - 1 = 22, and still brings in the alpha
    // default of 1.
    EXPECT_EQ(r.style(root, "one"), (PropertyMap{{22, 7}, {24, 1}}));
    const PropertyMap m{{5, 5}, {6, 10}, {7, 10}, {8, 10}};
    // A shorthand fills just the slots that are still unset, while a single property overwrites.
    // In m1 the left margin 5 is set first and margin 10 leaves it alone; in m2 it replaces the
    // 10. Both end with 5 in slot 5.
    EXPECT_EQ(r.style(root, "m1"), m);
    EXPECT_EQ(r.style(root, "m2"), m);
    // Repeats follow the same rule: the second padding finds its slots 64 to 67 taken and changes
    // nothing, so 1 stays, whereas the second alpha overwrites 0.1 with 0.2.
    EXPECT_EQ(r.style(root, "twice"), (PropertyMap{{64, 1}, {65, 1}, {66, 1}, {67, 1}, {31, 0.2}}));
    // Blanks are taken out of the style text before values are read, even inside quotes. The same
    // quoted text given straight to wle_parse_value keeps its blank.
    EXPECT_EQ(r.style(root, "quoted").at(slot::text), rt::Value("ab"));
    // Nested blocks are flat; a repeated block name loses the second block.
    EXPECT_EQ(r.style(root, "window"), (PropertyMap{{31, 0.3}}));
    EXPECT_EQ(r.style(root, "window.open"), (PropertyMap{{10, 0}}));
    EXPECT_EQ(r.style(root, "titlebar.closearrow.hover"), (PropertyMap{{70, 15}}));
    // A block holding nothing but nested blocks still gets a map of its own, an empty one, so
    // looking up its name is not an error.
    EXPECT_TRUE(r.style(root, "titlebar.closearrow").empty());
    // After the nested blocks close, reading returns to the enclosing one: height lands in
    // titlebar, not in titlebar.closearrow.
    EXPECT_EQ(r.style(root, "titlebar"), (PropertyMap{{14, 52}}));
}

TEST(WleStyles, UnfinishedInputEndsTheReading) {
    Reader r;
    // Blocks still open at the end are accepted; text without an item is ignored.
    wle_parse_styles(r.e, "a:{b:{alpha:1;", r.styles, r.constants);
    EXPECT_EQ(*r.e.property_maps.get(wle_find_style(r.e, r.styles, "a.b")), (PropertyMap{{31, 1}}));
    wle_parse_styles(r.e, "c:{alpha:1;}trailing", r.styles, r.constants);
    // An open block may end with the input, but a property may not: once its name has been read,
    // the ';' is required.
    EXPECT_EQ(fatal_message([&] { wle_parse_styles(r.e, "d:{alpha:1", r.styles, r.constants); }),
              "Error while parsing styles: property 'alpha' has no ';'");
}

TEST(WleMarkup, TextsAndEscapes) {
    Reader r;
    struct Row {
        const char* markup;
        rt::Value text;
    };
    // Blanks before a text are dropped and those after it are kept. A backslash makes @ , / < > [
    // ] and itself plain characters; before another character, as in \x, the backslash stays. Line
    // breaks vanish without leaving a space, in texts and inside tags alike. An escaped '<' ahead
    // of the first tag opens no tag.
    const Row rows[] = {
        {"<label>  word </label>", "word "},
        {"<label>@txt_login</label>", "Login"},
        {"<label>\\@word</label>", "@word"},
        {"<label>a\\,b\\/c\\<d\\>e\\[f\\]g\\\\h</label>", "a,b/c<d>e[f]g\\h"},
        {"<label>a\\xb</label>", "a\\xb"},
        {"<label>two\r\nlines</label>", "twolines"},
        {"<label>@c_text</label>", 0x1B4764},
        {"  \\< <label>x</label> trailing", "x"},
        {"<label\n>x</label>", "x"},
    };
    for (const auto& row : rows) {
        const ElementId el = r.layout(row.markup);
        EXPECT_EQ(r.get(el, slot::text), row.text) << row.markup;
        EXPECT_EQ(r.get(el, slot::tag_name), rt::Value("label"));
    }
    // A container's text is what stands between its last inner tag and its closing tag.
    const ElementId c = r.layout("<canvas>lost<label>in</label> tail</canvas>");
    EXPECT_EQ(r.get(c, slot::text), rt::Value("tail"));
    EXPECT_EQ(r.get((*wle_children(r.e, c))[0], slot::text), rt::Value("in"));
}

TEST(WleMarkup, TagsParametersAndTree) {
    Reader r;
    // The blocks overlap on purpose: red and blue share color, h1 and h2 share alpha. That makes
    // the order in which a list of styles is applied visible in the results.
    wle_parse_styles(r.e, "red:{color:1;alpha:0.5;} blue:{color:2;} h1:{alpha:1;} h2:{alpha:0.2;}", r.styles,
                     r.constants);
    // Blanks inside brackets are removed, which is why name[r o ot] gives "root" and spaces around
    // ',' and '=' do no harm. A parameter may be repeated, and a constant may stand as a
    // property's value.
    const ElementId root = r.layout(
        "<canvas name[r o ot]>\n"
        "  <arrow style[red] />\n"
        "  <label style[red, blue] hover[h1,h2] property[tip-text = @txt_username] property[width=20]>x</label>\n"
        "  <multielement><button>b</button></multielement>\n"
        "  <scrollbox></scrollbox>\n"
        "</canvas>");
    EXPECT_EQ(r.get(root, slot::name), rt::Value("root"));
    EXPECT_EQ(r.get(root, slot::element_type), rt::Value(type::canvas));
    // The assertion on the size guards the indexing below, which would otherwise read past the end
    // of a shorter list.
    const ChildList& kids = *wle_children(r.e, root);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(r.get(kids[0], slot::element_type), rt::Value(type::arrow));
    EXPECT_EQ(r.get(kids[0], slot::color), rt::Value(1));
    const ElementId label = kids[1];
    // Styles apply from left to right: blue replaces red's color 1 with 2, while red's alpha 0.5
    // stays because blue does not set it.
    EXPECT_EQ(r.get(label, slot::color), rt::Value(2));
    EXPECT_EQ(r.get(label, slot::alpha), rt::Value(0.5));
    EXPECT_EQ(r.get(label, slot::tip_text), rt::Value("Username"));
    EXPECT_EQ(r.get(label, slot::width), rt::Value(20));
    // A state slot holds the handle of a property map as a number. For hover[h1,h2] both maps are
    // merged into one, with h2 last, so alpha is 0.2 and not 1.
    const int hover = wle_int(wle_num(r.e, label, slot::on_hover));
    EXPECT_NE(hover, wle_find_style(r.e, r.styles, "h2"));  // a copy, owned by the label
    EXPECT_EQ(*r.e.property_maps.get(hover), (PropertyMap{{31, 0.2}}));
    EXPECT_EQ(r.get(kids[2], slot::element_type), rt::Value(type::multielement));
    EXPECT_EQ(r.get((*wle_children(r.e, kids[2]))[0], slot::tag_name), rt::Value("button"));
    EXPECT_EQ(r.get(kids[3], slot::element_type), rt::Value(type::scrollbox));
}

TEST(WleMarkup, StateParametersFillTheirSlots) {
    Reader r;
    wle_parse_styles(r.e, "s:{alpha:1;}", r.styles, r.constants);
    // Most state parameters have two spellings that fill one slot, with and without "on"; hover
    // and unhover have just the short form. The slots run from 43 to 51, except that unerror uses
    // 69, so a slot cannot be worked out from a row's place in the table.
    const struct {
        const char* name;
        int slot;
    } rows[] = {
        {"hover", 43},         {"unhover", 44},        {"open", 45},          {"onopen", 45},
        {"close", 46},         {"onclose", 46},        {"special", 47},       {"onspecial", 47},
        {"unspecial", 48},     {"onunspecial", 48},    {"extrawindow", 49},   {"onextrawindow", 49},
        {"unextrawindow", 50}, {"onunextrawindow", 50}, {"error", 51},        {"onerror", 51},
        {"unerror", 69},       {"onunerror", 69},
    };
    for (const auto& row : rows) {
        const ElementId el = r.layout(std::string("<label ") + row.name + "[s]></label>");
        // A handle of 0 or more means a map was attached; -1 stands for no state style.
        EXPECT_GE(wle_num(r.e, el, row.slot), 0) << row.name;
    }
    // The style s exists, so the error is about the parameter name itself.
    EXPECT_EQ(fatal_message([&] { r.layout("<label onhover[s]></label>"); }), "Unknown parameter name 'onhover'");
}

TEST(WleMarkup, TabAndEnterChain) {
    Reader r;
    // Box b sits inside a container and is written with a closing tag, while a and c are
    // self-closing siblings of that container. The chain follows the order in the document,
    // whatever the nesting or form of the tag.
    const ElementId root = r.layout(
        "<canvas><textbox name[a] /><container><textbox name[b]></textbox></container><textbox name[c] /></canvas>");
    const ElementId a = wle_find(r.e, root, "a"), b = wle_find(r.e, root, "b"), c = wle_find(r.e, root, "c");
    EXPECT_EQ(wle_num(r.e, a, slot::next_tab), b);
    EXPECT_EQ(wle_num(r.e, a, slot::next_enter), b);
    EXPECT_EQ(wle_num(r.e, b, slot::next_tab), c);
    EXPECT_EQ(wle_num(r.e, b, slot::next_enter), c);
    // Tab wraps from the last box to the first, whereas Enter stops there with -1.
    EXPECT_EQ(wle_num(r.e, c, slot::next_tab), a);
    EXPECT_EQ(wle_num(r.e, c, slot::next_enter), -1);
    // With one box the wrap-around makes Tab point back to the box itself.
    const ElementId single = r.layout("<canvas><textbox></textbox></canvas>");
    const ElementId box = (*wle_children(r.e, single))[0];
    EXPECT_EQ(wle_num(r.e, box, slot::next_tab), box);
    EXPECT_EQ(wle_num(r.e, box, slot::next_enter), -1);
}

TEST(WleMarkup, TopLevelElementsAndParent) {
    Reader r;
    const ElementId parent = wle_create(r.e, type::scrollbox);
    // Both labels are appended to the parent in order, and the call returns the last top-level
    // element, not the first.
    const ElementId last = r.layout("<label>1</label> <label>2</label>", parent);
    const ChildList& kids = *wle_children(r.e, parent);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[1], last);
    EXPECT_EQ(r.get(kids[0], slot::text), rt::Value("1"));
    // Without any tag the reader returns -1 and raises no error; wle_load is what turns this into
    // a fatal one.
    EXPECT_EQ(r.layout("  \r\n "), -1);
    // Tags left open at the end still reach the parent.
    const ElementId p2 = wle_create(r.e, type::canvas);
    // Neither tag is closed. The parent gains one child, the canvas, because the open label
    // belongs to the canvas rather than to the parent.
    r.layout("<canvas><label>x", p2);
    EXPECT_EQ(wle_children(r.e, p2)->size(), 1u);
}

TEST(WleLoad, DefaultFonts) {
    {
        Reader r;
        // A title font that is already set is kept, which leaves two fonts for the load to
        // request.
        r.e.__f_title = 77;
        r.load("", "", "<canvas></canvas>");
        ASSERT_EQ(r.fonts_made.size(), 2u);
        EXPECT_EQ(r.fonts_made[0].face, "Verdana");
        EXPECT_EQ(r.fonts_made[0].size, 16);
        EXPECT_FALSE(r.fonts_made[0].bold);
        EXPECT_EQ(r.fonts_made[1].size, 10);
        EXPECT_TRUE(r.fonts_made[1].bold);
        EXPECT_EQ(r.e.__f_title, 77);
        r.load("", "", "<canvas></canvas>");
        EXPECT_EQ(r.fonts_made.size(), 2u);  // made once per run
    }
    {
        // A failed creation stops font creation for the rest of the run.
        Reader r;
        int asked = 0;
        // The first request succeeds with handle 5 and later ones fail. The title takes the 5, the
        // text font gets -1, and the small font ends at -1 without being requested, so two calls
        // are counted.
        r.e.host.font_add = [&](const FontRequest&) { return ++asked == 1 ? 5 : -1; };
        r.load("", "", "<canvas></canvas>");
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(r.e.__f_title, 5);
        EXPECT_EQ(r.e.__f_text, -1);
        EXPECT_EQ(r.e.__f_small, -1);
        EXPECT_EQ(r.e.__f_load, 0);
        r.load("", "", "<canvas></canvas>");
        // The second load does not try again, although two fonts are still missing.
        EXPECT_EQ(asked, 2);
    }
}

TEST(WleLoad, DocumentWithoutATopLevelElementIsAnError) {
    Reader r;
    // The constants section is absent as well, but the error reported is the missing top-level
    // element.
    EXPECT_EQ(fatal_message([&] { wle_load(r.e, "<styles></styles>"); }),
              "Window document has no top-level element in its layout section");
}

TEST(WleStyles, NestingIsBoundedByTheMemoryOfItsNamesNotByItsDepth) {
    // 2,000 levels read (far past any small fixed depth), the innermost block under its
    // whole dotted name; a nesting whose full names would take more than 64 MiB stops.
    Reader r;
    // Builds 2,000 nested blocks all named a. The innermost full name has 2,000 letters and 1,999
    // dots, and the full names of all levels add up to 4,000,000 characters, well under 64 MiB.
    std::string deep, full;
    for (int i = 0; i < 2000; ++i) {
        deep += "a:{";
        full += full.empty() ? "a" : ".a";
    }
    // The blocks are left unclosed, which the style reader accepts at the end of its input.
    wle_parse_styles(r.e, deep + "alpha:0.5;", r.styles, r.constants);
    EXPECT_EQ(*r.e.property_maps.get(wle_find_style(r.e, r.styles, full)), (PropertyMap{{slot::alpha, 0.5}}));
    // With names of 1,000 characters, level k has a full name of 1001 * k - 1, so 400 levels come
    // to about 80 million characters against a limit of 67,108,864. The depth is a fifth of what
    // was just accepted, so it is the size of the names that stops the reading. The message gives
    // the block's own name, not the dotted one.
    std::string name(1000, 'n'), huge;
    for (int i = 0; i < 400; ++i) huge += name + ":{";
    EXPECT_EQ(fatal_message([&] { wle_parse_styles(r.e, huge, r.styles, r.constants); }),
              "Error while parsing styles: the names of nested blocks take more than 64 MiB at '" + name + "'");
}

namespace {

// What the engine holds: live elements and the containers they and documents own.
struct Held {
    size_t elements, lists, property_maps, style_maps, constant_maps;
    bool operator==(const Held&) const = default;
};
Held held(const Engine& e) {
    size_t alive = 0;
    // Destroyed elements can keep their row in the table, so rows marked alive are counted instead
    // of taking the table's size.
    for (const ElementRow& row : e.__winel) alive += row.alive ? 1 : 0;
    return {alive, e.lists.live(), e.property_maps.live(), e.style_maps.live(), e.constant_maps.live()};
}
// Lets the test library print the counts by name when two snapshots differ. It has to stand in the
// same namespace as Held to be found.
std::ostream& operator<<(std::ostream& os, const Held& h) {
    return os << h.elements << " elements, " << h.lists << " lists, " << h.property_maps << " property maps, "
              << h.style_maps << " style maps, " << h.constant_maps << " constant maps";
}
// Elements reachable from root through child lists, root included.
size_t tree_size(const Engine& e, ElementId root) {
    size_t n = 0;
    std::vector<ElementId> stack{root};
    while (!stack.empty()) {
        const ElementId id = stack.back();
        stack.pop_back();
        if (!wle_exists(e, id)) continue;
        ++n;
        if (const ChildList* kids = wle_children(e, id)) stack.insert(stack.end(), kids->begin(), kids->end());
    }
    return n;
}

}  // namespace

// A reading that stops on an error takes back everything it made: elements (also those
// already appended to the parent), their state styles, and the document's maps.
TEST(WleErrors, AFailedReadingLeavesNothingBehind) {
    const std::string styles = "s: { width: 5; hover: { alpha: 0.5; } }";
    // In these layouts elements have been created before the error is reached, some with a hover
    // copy of their own and one with a finished top-level canvas, so there is something to take
    // back.
    const char* broken_layouts[] = {
        "<canvas><label style[s] hover[s.hover]>a</label><label>b</labl></canvas>",  // wrong closing tag
        "<canvas><container><textbox /><bogus></container></canvas>",               // unknown tag
        "<canvas><label>a</label></canvas><canvas><label property[nope=1]>",          // unknown property
        "<canvas><label style[missing]>a</label></canvas>",                          // unknown style
        "<canvas><label>@nope</label></canvas>",                                     // unknown constant
        "<canvas name[a]><label name[b] hover[s.hover] [x]>",                        // bracket out of place
    };
    for (const char* layout : broken_layouts) {
        SCOPED_TRACE(layout);
        Reader r;
        // The Reader already holds its own style map and the global constants, so the comparison
        // is with this starting state and not with zero.
        const Held before = held(r.e);
        // The exact wording is checked in EveryMessageIsExact; here it matters just that the load
        // stops.
        EXPECT_NE(fatal_message([&] { wle_load(r.e, doc("k:1;", styles, layout)); }), "");
        EXPECT_EQ(held(r.e), before);
    }
    // Broken constants or styles sections also leave no map behind.
    for (const auto& [constants, style_text] : {std::pair{"a'x:1;", ""}, std::pair{"a:@b;", ""},
                                                std::pair{"", "s: { width: 5; } t: { bogus: 1; }"},
                                                std::pair{"", "s: { width: 5 }"}}) {
        // The third pair fails in block t after s is complete, so a finished map must be released
        // too, not merely the one being read. The conversion to std::string is needed because both
        // bound values are character pointers, which cannot be joined with +.
        SCOPED_TRACE(std::string(constants) + " | " + style_text);
        Reader r;
        const Held before = held(r.e);
        EXPECT_NE(fatal_message([&] { wle_load(r.e, doc(constants, style_text, "<canvas></canvas>")); }), "");
        EXPECT_EQ(held(r.e), before);
    }
    // Rows read into a list: a failure leaves the list empty and the window working.
    Reader r;
    const ElementId root = r.load("", styles, "<canvas><scrollbox name[list]><label>old</label></scrollbox></canvas>");
    const ElementId list = wle_find(r.e, root, "list");
    // Three elements: the canvas, the scrollbox and the old label.
    const size_t window = held(r.e).elements;
    // The old row is removed before the new text is read, so a failure cannot bring it back. The
    // two rows finished before the wrong closing tag go as well, leaving 3 - 1 = 2 elements.
    EXPECT_NE(fatal_message([&] {
                  wle_replace_children(r.e, root, list, "<label style[s]>1</label><label>2</label><label>3</lab>");
              }),
              "");
    EXPECT_TRUE(wle_children(r.e, list)->empty());
    EXPECT_EQ(held(r.e).elements, window - 1);
    // The same list accepts rows again after the failure. Laying out the window then has to work,
    // and the tree is back to three elements.
    wle_replace_children(r.e, root, list, "<label>new</label>");
    wle_position(r.e, root, 0, 0, 1408, 800);
    EXPECT_EQ(tree_size(r.e, root), window);
}

// Mark-up that is not well-formed but reads to the end keeps only what is in the tree:
// a tag cut short by an unescaped "<", and without a parent every top-level element
// but the last, are destroyed; the Tab chain links only the boxes kept.
TEST(WleMarkup, ElementsOutsideTheTreeAreDestroyed) {
    // In the first two rows the tag with the missing '>' is dropped when the next '<' opens,
    // leaving the canvas and one child. In the third the last canvas stays with its two labels,
    // making 3; in the fourth the empty canvas is kept alone.
    const struct {
        const char* layout;
        size_t kept;
    } rows[] = {
        {"<canvas><label name[x] <label>a</label></canvas>", 2},
        {"<canvas><textbox name[t] <textbox name[u] /></canvas>", 2},
        {"<canvas><label>a</label></canvas><canvas><label>b</label><label>c</label></canvas>", 3},
        {"<label>lone</label><canvas></canvas>", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        Reader r;
        const ElementId root = r.load("", "", row.layout);
        // The tree and the engine must give the same number: the first check shows what was kept,
        // the second that nothing else is still alive outside it.
        EXPECT_EQ(tree_size(r.e, root), row.kept);
        EXPECT_EQ(held(r.e).elements, row.kept);
    }
    Reader r;
    // Box b is cut short by the '<' of c, so the chain must run a, c, a; a link to b would point
    // at a destroyed element.
    const ElementId root = r.load("", "", "<canvas><textbox name[a] /><textbox name[b] <textbox name[c] /></canvas>");
    const ElementId a = wle_find(r.e, root, "a"), c = wle_find(r.e, root, "c");
    EXPECT_EQ(wle_find(r.e, root, "b"), -1);
    EXPECT_EQ(wle_num(r.e, a, slot::next_tab), c);
    EXPECT_EQ(wle_num(r.e, a, slot::next_enter), c);
    EXPECT_EQ(wle_num(r.e, c, slot::next_tab), a);
}

TEST(WleReader, DocumentsMayNameEveryIdSlotButTheEnginesOwn) {
    Reader r;
    wle_parse_styles(r.e,
                     "bg: { background-sprite: 4; background-sprite-fill: scale; background-alpha: 1; }"
                     "h: { alpha: 0.5; } clear: { on-hover: -1; }",
                     r.styles, r.constants);
    const int h = wle_find_style(r.e, r.styles, "h");
    // Taken after the styles are read and before any element exists, so later differences count
    // just the copies that elements own.
    const size_t maps = r.e.property_maps.live();
    // One property parameter may set several slots, separated by commas. Element b names the map
    // of h by its handle, while c first gets a copy through hover[h] and then has the slot cleared
    // by style[clear], since parameters apply in the order written.
    const ElementId root = r.layout("<canvas><label name[a] style[bg] property[next-tab=7, next-enter=8]>"
                                    "</label><label name[b] property[on-hover=" + std::to_string(h) + "]></label>"
                                    "<label name[c] hover[h] style[clear]></label></canvas>");
    const ElementId a = wle_find(r.e, root, "a"), b = wle_find(r.e, root, "b"), c = wle_find(r.e, root, "c");
    EXPECT_EQ(wle_num(r.e, a, slot::background_sprite), 4);
    EXPECT_EQ(wle_num(r.e, a, slot::background_sprite_fill), 3);
    // These elements are labels, so linking the text boxes does not overwrite the numbers given in
    // the document.
    EXPECT_EQ(wle_num(r.e, a, slot::next_tab), 7);
    EXPECT_EQ(wle_num(r.e, a, slot::next_enter), 8);
    // A state style a document names becomes the element's own copy of that map.
    const int own = wle_int(wle_num(r.e, b, slot::on_hover));
    ASSERT_TRUE(r.e.property_maps.exists(own));
    EXPECT_NE(own, h);
    EXPECT_EQ(*r.e.property_maps.get(own), *r.e.property_maps.get(h));
    // Clearing one releases the copy the hover parameter made before it.
    EXPECT_EQ(wle_num(r.e, c, slot::on_hover), -1);
    // The one extra map is b's copy; the copy made for c was released when its slot was set to -1.
    EXPECT_EQ(r.e.property_maps.live(), maps + 1);
    // Destroying the element releases its copy; the style's map stays.
    wle_destroy(r.e, root, false);
    EXPECT_EQ(r.e.property_maps.live(), maps);
    // Elements own their copies and the style map owns h, so destroying the window must leave h
    // usable for elements read later.
    EXPECT_TRUE(r.e.property_maps.exists(h));
}
