// The runtime explorer on a real display, worked with a real mouse and keyboard on the sample order
// book while a process of the application counts: each page shown, an interprocess array of 250
// numbers unfolded and one element given a new value, which the application then reads, a watch
// added by typing an expression, the process viewer's samples growing while the count runs and no
// longer once it ended, a break point listed and two catches added, one of them from the list of
// commands, all kept for the user. A user without design access presses the same key in vain. In
// the debugger window the source view shows the counting method, a click in its margin sets a
// break point, kept for the user, the mouse resting on a name shows the name's value in a tip, and
// the bar below the source view is dragged up.
#include <chrono>
#include <map>
#include <sstream>
#include <string>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

struct ToldRow {
    Point opener, name, value;
    std::string shown;
};

class ExplorerOnScreen : public VirtualDisplayTest {
protected:
    void Open(const std::vector<std::string>& arguments = {}) {
        StartProgram("explorer_trial", arguments);
        if (arguments.empty()) SetBreakPointInDebuggerWindow();
        ASSERT_EQ(Until("ready"), "ready") << trial->Transcript();
        FindHostWindow("KZ");
        Keys("ctrl+shift+F9");
    }

    // The designer's process waits in the debugger window on the counting method: a click in the
    // source view's margin sets a break point, and the mouse resting on a name shows its value in
    // a tip, below and right of the mouse. Go lets the process go on.
    void SetBreakPointInDebuggerWindow() {
        ASSERT_EQ(Until("stopped"), "stopped") << trial->Transcript();
        FindHostWindow("KZ");
        ASSERT_FALSE(Until("name ").empty()) << trial->Transcript();
        EXPECT_EQ(Word(told["name"], 2), "<>vCount") << told["name"];
        EXPECT_EQ(UntilTold("breaks", "0"), "0");
        const Point margin = PointOf(Word(told["margin"], 0), Word(told["margin"], 1));
        const Point name = PointOf(Word(told["name"], 0), Word(told["name"], 1));
        Screenshot("source_view_shown");

        Click(margin);
        EXPECT_EQ(UntilTold("breaks", "1"), "1") << trial->Transcript();
        ScreenshotShowing("source_view_break_point",
                          {{margin, "C81E1E", "the break point's mark"}});

        const Point tipCorner = name + Point(24, 24);
        const std::string before = PixelOf(Capture(), tipCorner);
        Run("xdotool mousemove " + At(name));
        Run("sleep 3");
        EXPECT_NE(PixelOf(Screenshot("source_view_tip"), tipCorner), before) << "no tip came up";

        // A click on the name opens its line for editing in place, and Escape drops the edit.
        EXPECT_EQ(UntilTold("edited", "0"), "0");
        Click(name);
        EXPECT_EQ(UntilTold("edited", kCountedLine), kCountedLine) << trial->Transcript();
        Run("xdotool type --delay 40 Z");
        Screenshot("source_view_line_edit");
        Keys("Escape");
        EXPECT_EQ(UntilTold("edited", "0"), "0") << trial->Transcript();

        // The bar below the source view, dragged up, gives the values below it more room.
        ASSERT_FALSE(told["split"].empty()) << trial->Transcript();
        const std::string split = told["split"];
        Drag(PointOf(Word(told["bar"], 0), Word(told["bar"], 1)), Point(-47, 0));
        // The trial tells the places the bar passes through on its way.
        const auto dragged = [&] { return std::stoi(told["split"]) < std::stoi(split) - 10; };
        for (int wait = 0; wait < 5 && !dragged(); ++wait) Until("split ");
        EXPECT_TRUE(dragged()) << trial->Transcript();
        Screenshot("debugger_window_split_dragged");
        Click(PointOf(Word(told["go"], 0), Word(told["go"], 1)));
    }

    // Reads what the trial tells up to the first line that begins with `prefix`, and answers it;
    // empty when none comes in time. The trial keeps telling values that change, so patience is
    // counted here rather than by silence.
    std::string Until(const std::string& prefix, std::chrono::seconds patience = kPatience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string line = trial->WaitForLine("");
            if (line.empty()) return line;
            Note(line);
            if (line.starts_with(prefix)) return line;
        }
        return {};
    }

    void Note(const std::string& line) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key != "row") {
            std::getline(words >> std::ws, told[key]);
            return;
        }
        // Name, places and value are apart by tabs: the name and the value may hold spaces.
        const std::string rest = line.substr(4);
        const size_t places = rest.find('\t');
        const size_t value = rest.find('\t', places + 1);
        if (places == std::string::npos || value == std::string::npos) return;
        std::istringstream numbers(rest.substr(places + 1, value - places - 1));
        int16_t h[3] = {}, v[3] = {};
        for (int k = 0; k < 3; ++k) numbers >> h[k] >> v[k];
        // The trial puts a space between the name and the tab, as between every key and its words.
        rows[rest.substr(0, places - 1)] = {.opener = {v[0], h[0]},
                                            .name = {v[1], h[1]},
                                            .value = {v[2], h[2]},
                                            .shown = rest.substr(value + 1)};
    }

    static Point PointOf(const std::string& h, const std::string& v) {
        return {static_cast<int16_t>(std::stoi(v)), static_cast<int16_t>(std::stoi(h))};
    }

    // Waits until the trial has told a row of that name, with the value when one is given.
    ToldRow Row(const std::string& name, const std::string& shown = "") {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while ((!rows.contains(name) || (!shown.empty() && rows[name].shown != shown)) &&
               std::chrono::steady_clock::now() < deadline) {
            if (Until("row ").empty()) break;
        }
        return rows[name];
    }

    // Waits until the value told for the key is the one expected, and answers the last told.
    std::string UntilTold(const std::string& key, const std::string& expected) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (told[key] != expected && std::chrono::steady_clock::now() < deadline) {
            if (Until(key).empty()) break;
        }
        return told[key];
    }

    static constexpr std::chrono::seconds kPatience{30};
    // The line of the counting method on which the debugger window stops, as the trial tells it.
    static constexpr const char* kCountedLine = "6";
    // From the point told for a row's box to the middle of its icon.
    static constexpr int16_t kIconFromOpener = 13;

    // The page's tab, as the form lays the strip out at the window's corner.
    void GoToPage(int page) {
        static constexpr int16_t kTabs[] = {28, 87, 162, 230};
        static constexpr int16_t kStripMiddle = 17;
        const Point window = PointOf(Word(told["window"], 0), Word(told["window"], 1));
        Click(window + Point(kStripMiddle, kTabs[page - 1]));
        ASSERT_EQ(UntilTold("page", std::to_string(page)), std::to_string(page))
            << trial->Transcript();
    }

    // A button of the explorer's form, by the middle of its rectangle there.
    void Press(int16_t h, int16_t v) {
        const Point window = PointOf(Word(told["window"], 0), Word(told["window"], 1));
        Click(window + Point(v, h));
    }

    // The darkest colour drawn inside a rectangle of the explorer's form: the title of a button
    // that may be pressed is darker than that of a greyed one.
    std::string DarkestIn(const Image& picture, Rect local) {
        const Point window = PointOf(Word(told["window"], 0), Word(told["window"], 1));
        std::string darkest = "FFFFFF";
        int32_t least = 3 * 255 + 1;
        for (int16_t v = local.top; v < local.bottom; ++v) {
            for (int16_t h = local.left; h < local.right; ++h) {
                const std::string colour = PixelOf(picture, window + Point(v, h));
                const uint32_t rgb = std::stoul(colour, nullptr, 16);
                const int32_t sum =
                    static_cast<int32_t>((rgb >> 16) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
                if (sum < least) least = sum, darkest = colour;
            }
        }
        return darkest;
    }

    static std::string Word(const std::string& words, size_t index) {
        std::istringstream stream(words);
        std::string word;
        for (size_t k = 0; k <= index; ++k) stream >> word;
        return word;
    }

    std::map<std::string, std::string> told;
    std::map<std::string, ToldRow> rows;
};

TEST_F(ExplorerOnScreen, ShowsTheApplicationWhileItRunsAndChangesWhatTheUserTypes) {
    Open();
    ASSERT_EQ(Until("explorer"), "explorer") << trial->Transcript();
    ASSERT_FALSE(Until("window ").empty()) << trial->Transcript();
    Row("Memory");
    // The processes that the application started are offered, and nothing of the explorer's own.
    ASSERT_FALSE(Until("offered ").empty()) << trial->Transcript();
    EXPECT_EQ(told["offered"].find("Explorer"), told["offered"].find("Explorer watcher"))
        << told["offered"];
    EXPECT_NE(told["offered"].find("Long count"), std::string::npos) << told["offered"];
    // In front, the explorer leaves the application's menus in the menu bar.
    for (int wait = 0; wait < 3 && told["menus"].empty(); ++wait) Until("menus");
    EXPECT_NE(told["menus"].find("Order book"), std::string::npos) << told["menus"];
    EXPECT_NE(told["menus"].find("Edit"), std::string::npos) << told["menus"];
    Screenshot("explorer_watch_page");

    GoToPage(2);
    // The first process goes on as the engine runs it: only To Front is offered for it.
    EXPECT_EQ(UntilTold("process-buttons", "0000010"), "0000010");
    // The count runs: the viewer takes samples, some of them busy, and its graphs show them.
    // Chosen there, the count's process may be given every command.
    Until("opener ");
    Click(PointOf(Word(told["opener"], 0), Word(told["opener"], 1)));
    EXPECT_EQ(UntilTold("process-buttons", "1111111"), "1111111") << trial->Transcript();
    Until("counting ");
    for (int wait = 0; wait < 20 && Word(told["counting"], 2) == "0"; ++wait) Until("counting ");
    EXPECT_NE(Word(told["counting"], 2), "0") << trial->Transcript();
    Screenshot("explorer_processes_running");
    GoToPage(1);

    // A double click below the rows asks for an expression to watch.
    const Point below = Row("Memory").name + Point(40, 0);
    Click(below, 2);
    Run("sleep 2");
    Run("xdotool type --delay 40 '<>aBig{5} + 1'");
    Keys("Return");
    EXPECT_EQ(Row("<>aBig{5} + 1", "51").shown, "51") << trial->Transcript();
    Screenshot("explorer_watch_typed");

    Click(Row("Variables").opener);
    Click(Row("Interprocess variables").opener);
    Click(Row("<>aBig").opener);
    EXPECT_EQ(Row("<>aBig{0}").shown, "0");
    EXPECT_EQ(Row("<>aBig{5}").shown, "50");
    Screenshot("explorer_array_unfolded");

    // The element's row chosen by a click, Return opens its value for typing.
    Click(Row("<>aBig{5}").name);
    EXPECT_EQ(UntilTold("selected", "<>aBig{5}"), "<>aBig{5}");
    Keys("Return");
    Run("sleep 2");
    Screenshot("explorer_element_edited");
    Run("xdotool type --delay 40 777");
    Screenshot("explorer_element_typed");
    Keys("Return");
    EXPECT_EQ(UntilTold("big5", "777"), "777") << trial->Transcript();

    // Folded again, the list shows the typed watch, which follows.
    Click(Row("Variables").opener);
    EXPECT_EQ(Row("<>aBig{5} + 1", "778").shown, "778") << trial->Transcript();
    Screenshot("explorer_watch_follows");

    // The break point set in the source view is listed. The page adds none of its own: Add stays
    // greyed, and the other buttons wait for a row to be chosen.
    rows.clear();
    GoToPage(3);
    EXPECT_EQ(told["breaks"], "1");
    EXPECT_EQ(UntilTold("break-buttons", "0000"), "0000");
    ASSERT_FALSE(Until("row ").empty()) << trial->Transcript();
    Click(rows.begin()->second.name);
    EXPECT_EQ(UntilTold("break-buttons", "0111"), "0111") << trial->Transcript();
    // A row's icon stands between its box and its name.
    const Point iconMiddle(0, kIconFromOpener);
    ScreenshotShowing("explorer_break_points", {{rows.begin()->second.opener + iconMiddle, "C81E1E",
                                                 "the break point's icon"}});
    rows.clear();
    GoToPage(4);
    Press(62, 314);  // "bAddCatch"
    EXPECT_EQ(UntilTold("catches", "1"), "1") << trial->Transcript();
    if (rows.empty()) Until("row ");
    ASSERT_FALSE(rows.empty()) << trial->Transcript();
    const Point catchIcon = rows.begin()->second.opener + iconMiddle;
    ScreenshotShowing("explorer_catches", {{catchIcon, "C81E1E", "the catch's icon"}});
    // The list's menu, from a click of the other button on the row: its third item turns the
    // catch off, and its icon shows it.
    Run("xdotool mousemove " + At(rows.begin()->second.name) + " click 3");
    Run("sleep 1");
    Screenshot("explorer_catch_menu");
    Keys("Down Down Down Return");
    Run("sleep 1");
    EXPECT_NE(PixelOf(Screenshot("explorer_catch_off"), catchIcon), "C81E1E");
    // Its fourth item lists the built-in commands by theme: the first command of the first theme
    // becomes a second catch.
    Run("xdotool mousemove " + At(rows.begin()->second.name) + " click 3");
    Run("sleep 1");
    Keys("Down Down Down Down Right");
    Run("sleep 1");
    Keys("Right");
    Run("sleep 1");
    Screenshot("explorer_catch_commands");
    Keys("Return");
    EXPECT_EQ(UntilTold("catches", "2"), "2") << trial->Transcript();

    // Once the count ended its samples stop.
    GoToPage(2);
    for (int wait = 0; wait < 3 && told["ended"].empty(); ++wait) Until("ended ");
    ASSERT_FALSE(told["ended"].empty()) << trial->Transcript();
    const std::string samples = Word(told["counting"], 1);
    // Chosen once it ended, the count's process takes no command: Pause is greyed as Resume is.
    // The buttons' insides, from the form's rectangles of Pause and Resume.
    EXPECT_EQ(UntilTold("process-buttons", "0000000"), "0000000") << trial->Transcript();
    const Image ended = Capture();
    Keep(ended, "screen_explorer_processes_ended");
    EXPECT_EQ(DarkestIn(ended, Rect(278, 16, 294, 88)), DarkestIn(ended, Rect(278, 98, 294, 170)));
    // What the trial tells in the next seconds, which no line ends.
    Until("\n", std::chrono::seconds(5));
    EXPECT_EQ(Word(told["counting"], 1), samples) << trial->Transcript();

    // Escape cancels the window, as any window of a form.
    Keys("Escape");
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(Until("kept "), "kept 1 2");
    EXPECT_EQ(Until("other "), "other 0 0");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

TEST_F(ExplorerOnScreen, AUserWithoutDesignAccessCannotOpenIt) {
    Open({"clerk"});
    Run("sleep 4");
    Screenshot("explorer_refused");
    Keys("ctrl+shift+F9");
    // The trial gives up a while after the key without the explorer; nothing says it opened.
    EXPECT_EQ(trial->WaitForExit(), 0);
    EXPECT_EQ(trial->Transcript().find("\nexplorer"), std::string::npos) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
