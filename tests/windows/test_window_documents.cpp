// The nine built-in window documents: each loads through the reader, has the root and
// frame every window needs, and holds every element name the handlers and show
// operations look up, of the kind they expect. The list documents read a row of
// every variant with their own styles, and the keyboard's character keys each type
// one character.
#include "windows_fixture.h"

#include "service/windows/window_documents.h"
#include "ui/layout/wle_reader.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace wintest;

// The type is compared only when it is not 0. An entry such as login.guest therefore demands that
// the name exists but accepts an element of whatever kind.
struct Wanted {
    const char* name;
    int type;  // element type, 0 for any
};

// The names are looked up inside the given window only, so two documents may use the same name, as
// they do with "window", without disturbing each other.
struct DocumentCase {
    WindowType window;
    std::vector<Wanted> elements;
};

// This table is kept by hand. A handler that starts to look up another name is covered only once
// that name is entered here under its window.
const std::vector<DocumentCase> cases = {
    {wt_login,
     {{"login.username", wle::type::textbox}, {"login.password", wle::type::textbox}, {"login.guest", 0},
      {"login.error", wle::type::text}, {"login.login", wle::type::text}, {"login.register", wle::type::text},
      {"login.close", wle::type::arrow}}},
    {wt_register,
     {{"register.username", wle::type::textbox}, {"register.mail", wle::type::textbox},
      {"register.password", wle::type::textbox}, {"register.password-again", wle::type::textbox},
      {"register.error", wle::type::text}, {"register.register", wle::type::text},
      {"register.close", wle::type::arrow}}},
    {wt_message, {{"message.title", wle::type::text}, {"message.close", wle::type::arrow}}},
    {wt_update, {{"update.progressbox", wle::type::canvas}, {"update.progress", wle::type::canvas}}},
    {wt_achievements, {{"achievements.container", wle::type::scrollbox}, {"achievements.close", wle::type::arrow}}},
    {wt_friends, {{"friends.container", wle::type::scrollbox}, {"friends.close", wle::type::arrow}}},
    {wt_highscore,
     {{"highscores.container", wle::type::scrollbox}, {"highscores.title", wle::type::text},
      {"highscores.close", wle::type::arrow}}},
    {wt_statistics, {{"statistics.container", wle::type::scrollbox}, {"statistics.close", wle::type::arrow}}},
    {wt_keyboard,
     {{"keyboard.key", wle::type::text}, {"keyboard.shiftkey", wle::type::text},
      {"keyboard.backspacekey", wle::type::text}, {"keyboard.closekey", wle::type::arrow},
      {"keyboard.numkey", wle::type::text}, {"keyboard.normalkey", wle::type::text},
      {"keyboard.extrakey", wle::type::text}, {"normal-keys", wle::type::container},
      {"num-keys", wle::type::container}, {"extra-keys", wle::type::container}}},
};

// One client takes all the documents in turn, so they stay loaded side by side, and the error list
// read after the loop covers the whole table.
TEST(WindowDocuments, EveryDocumentHoldsTheElementsItsHandlersUse) {
    WindowsClient c;
    for (const DocumentCase& d : cases) {
        SCOPED_TRACE(static_cast<int>(d.window));
        // The ASSERT checks leave the whole test at the first failure, not just the current case.
        // The trace above puts the window's number into the message, so the broken document can
        // still be told.
        ASSERT_TRUE(orb_show_replace(c.w, d.window, window_document(d.window)));
        const wle::ElementId root = c.w.root(d.window);
        ASSERT_NE(root, wle::none);
        EXPECT_EQ(wle::wle_slot(c.e(), root, wle::slot::name).to_string(), "overlay");
        // Zero is a valid value for on_close, so the check is for at least 0 and not for a truth
        // value.
        EXPECT_GE(c.num(root, wle::slot::on_close), 0) << "a root without a close state never reports closing";
        EXPECT_NE(c.find(d.window, "window"), wle::none);
        for (const Wanted& want : d.elements) {
            const wle::ElementId el = c.find(d.window, want.name);
            ASSERT_NE(el, wle::none) << want.name;
            if (want.type) {
                EXPECT_EQ(c.num(el, wle::slot::element_type), want.type) << want.name;
            }
        }
        // These windows were never shown, so the flag must still be 0 after the load. Replacing a
        // window that is already open is different: it keeps the flag at 1.
        EXPECT_EQ(orb_show_isopen(c.w, d.window), 0) << "loading shows nothing";
    }
    EXPECT_TRUE(c.errors().empty());
    // The update bar sits inside its box, where the refresh looks for it.
    EXPECT_NE(wle::wle_find(c.e(), c.find(wt_update, "update.progressbox"), "update.progress"), wle::none);
}

TEST(WindowDocuments, PasswordBoxesAreMaskedAndNameBoxesAreNot) {
    WindowsClient c;
    // The two calls are made for their effect and the returned roots are dropped. The lookups by
    // name below need both trees to exist.
    window_root_loaded(c.w, wt_login);
    window_root_loaded(c.w, wt_register);
    const std::vector<std::pair<WindowType, const char*>> masked = {
        {wt_login, "login.password"}, {wt_register, "register.password"}, {wt_register, "register.password-again"}};
    for (const auto& [type, name] : masked) EXPECT_EQ(c.num(c.find(type, name), wle::slot::password), 1) << name;
    for (const auto& [type, name] : std::vector<std::pair<WindowType, const char*>>{
             {wt_login, "login.username"}, {wt_register, "register.username"}, {wt_register, "register.mail"}})
        EXPECT_EQ(c.num(c.find(type, name), wle::slot::password), 0) << name;
}

// Every row a show can write reads with the list document's own styles.
TEST(WindowDocuments, ListDocumentsReadEveryRowVariant) {
    // The markup is written out here and does not come from the show operations. When a show
    // starts to use another row style, the matching text in this table has to follow.
    struct Row {
        WindowType window;
        const char* container;
        const char* markup;
    };
    // Achievements and friends come with two rows each, because their label styles depend on a
    // state (reached or not, online or offline). The neighbouring string literals join into one
    // string, so the line breaks in the source add nothing to the markup.
    const Row rows[] = {
        {wt_achievements, "achievements.container",
         "<multielement style[achievements.item]><label style[achievements.item.title, "
         "achievements.item.title.reached]>a</label><label style[achievements.item.reached, "
         "achievements.item.reached.reached]>b</label></multielement><multielement style[achievements.item]><label "
         "style[achievements.item.title, achievements.item.title.notreached]>a</label><label "
         "style[achievements.item.reached, achievements.item.reached.notreached]>b</label></multielement>"},
        {wt_friends, "friends.container",
         "<multielement style[friends.item]><label style[friends.item.name, friends.item.name.online]>a</label><label "
         "style[friends.item.status, friends.item.status.online]>b</label></multielement><multielement "
         "style[friends.item]><label style[friends.item.name, friends.item.name.offline]>a</label><label "
         "style[friends.item.status, friends.item.status.offline]>b</label></multielement>"},
        {wt_highscore, "highscores.container",
         "<multielement style[highscores.item]><label style[highscores.item.name]>a</label><label "
         "style[highscores.item.score]>b</label></multielement>"},
        {wt_statistics, "statistics.container",
         "<multielement style[statistics.item]><label style[statistics.item.title]>a</label><label "
         "style[statistics.item.value]>b</label></multielement>"},
    };
    WindowsClient c;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.container);
        // The rows only name their styles and define none, so they can be read only against the
        // styles of this loaded document. That is why the root goes into the call together with
        // the container.
        const wle::ElementId root = window_root_loaded(c.w, r.window);
        const wle::ElementId list = c.find(r.window, r.container);
        ASSERT_NE(list, wle::none);
        ASSERT_TRUE(windows_guard([&] { wle::wle_replace_children(c.e(), root, list, r.markup); }));
        // The child list comes as a pointer that can be null, so this has to hold before the size
        // is read through it.
        ASSERT_NE(wle::wle_children(c.e(), list), nullptr);
        EXPECT_GE(wle::wle_children(c.e(), list)->size(), 1u);
    }
    EXPECT_TRUE(c.errors().empty());
}

TEST(WindowDocuments, KeyboardCharacterKeysTypeOneCharacterEachAndTheLettersAreAll) {
    WindowsClient c;
    const wle::ElementId root = window_root_loaded(c.w, wt_keyboard);
    // A set drops repeats, so its size counts different letters: a letter on two keys still counts
    // once, and a missing one leaves 25.
    std::set<std::string> letters;
    int keys = 0;
    // The walk starts at the root and uses its own stack, so it reaches the letter, number and
    // sign sets alike, shown or not. Children come off in reverse order, which does not matter
    // because the keys are only counted.
    std::vector<wle::ElementId> stack{root};
    while (!stack.empty()) {
        const wle::ElementId el = stack.back();
        stack.pop_back();
        if (wle::wle_slot(c.e(), el, wle::slot::name).to_string() == "keyboard.key") {
            const std::string t = c.text(el);
            // The size is in bytes, so a label made of one two-byte UTF-8 character would fail
            // here too.
            ASSERT_EQ(t.size(), 1u) << "a key types exactly its one character: '" << t << "'";
            ++keys;
            // Letter labels are capitals whatever the shift state is. Lower case arises only when
            // a key types, so looking at A to Z is enough.
            if (t[0] >= 'A' && t[0] <= 'Z') letters.insert(t);
        }
        if (const wle::ChildList* l = wle::wle_children(c.e(), el)) stack.insert(stack.end(), l->begin(), l->end());
    }
    EXPECT_EQ(letters.size(), 26u);
    // Twenty-six letters and ten digits make only 36, so passing 60 also needs a good number of
    // sign keys.
    EXPECT_GT(keys, 60);
    // The first row of the letters begins Q W E R T Y U I O.
    const wle::ElementId set = c.find(wt_keyboard, "normal-keys");
    const wle::ElementId first_row = wle::wle_children(c.e(), set)->front();
    std::string first;
    // The labels are joined in child order, which makes the order of the keys in the document part
    // of the check. A row with fewer than nine characters fails the comparison below, since substr
    // then returns just what there is.
    for (wle::ElementId k : *wle::wle_children(c.e(), first_row)) first += c.text(k);
    EXPECT_EQ(first.substr(0, 9), "QWERTYUIO");
}

}  // namespace
