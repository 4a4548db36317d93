// A text field scrolled by its own bar, without the entry in it, shows the same lines when the
// whole form is drawn again, over an application written as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "form_application.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "support/desktop_fixture.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Notebook
    fields:
      - {name: Title, type: alpha}
      - {name: Notes, type: text}
    forms: [forms/note.yaml]
    input form: Note
)";

// Three lines of the notes show; the bar at the field's right reaches the others.
constexpr std::string_view kNoteForm = R"(name: Note
method: note.txt
objects:
  - {field: Title, at: [20, 100], width: 120}
  - {field: Notes, rect: [60, 20, 108, 220], entry: {scroll bar: true}}
  - {default button: bOK, title: OK, action: accept, rect: [300, 120, 320, 200]}
)";

constexpr std::string_view kNoteMethod = R"(If (GetFormEventCode = 1)
    $r := MakeCharacter(13)
    [Notebook]Notes := "one" + $r + "two" + $r + "three" + $r + "four" + $r + "five" + $r + "six" + $r + "seven" + $r + "eight"
EndIf
)";

// The field's bar is 16 pixels wide at its right; its down arrow is at the bottom.
constexpr Point kNotesDownArrow{100, 228};

// The lines of text inside the field, each as the ink of its rows from its first to its last. The
// window's content is at (60, 40) on the screen; the field's text lies inside its frame.
using Line = std::vector<std::vector<bool>>;
std::vector<Line> NotesLines() {
    std::vector<Line> lines;
    bool inLine = false;
    for (int16_t v = 121; v < 168; ++v) {
        std::vector<bool> ink;
        bool any = false;
        for (int16_t h = 61; h < 259; ++h) {
            const bool dark = (ScreenColor({v, h}) & 0xFF) < 0x80;
            ink.push_back(dark);
            any = any || dark;
        }
        if (!any) {
            inLine = false;
            continue;
        }
        if (!inLine) lines.emplace_back();
        lines.back().push_back(ink);
        inLine = true;
    }
    return lines;
}

// Whether the two drawings show the same lines: each pair of lines as high and, set flush at their
// last inked column, differing in a few pixels at most (an entry's text and the form's may stand
// a pixel apart, and cut a glyph's edge where the other does not).
bool SameLines(const std::vector<Line>& a, const std::vector<Line>& b) {
    if (a.size() != b.size()) return false;
    const auto lastInk = [](const Line& line) {
        int last = -1;
        for (const std::vector<bool>& row : line) {
            for (size_t h = 0; h < row.size(); ++h) {
                if (row[h]) last = std::max(last, static_cast<int>(h));
            }
        }
        return last;
    };
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        const int lastA = lastInk(a[i]);
        const int lastB = lastInk(b[i]);
        int differing = 0;
        for (size_t r = 0; r < a[i].size(); ++r) {
            for (int k = 0; k <= std::min(lastA, lastB); ++k) {
                if (a[i][r][static_cast<size_t>(lastA - k)] !=
                    b[i][r][static_cast<size_t>(lastB - k)]) {
                    ++differing;
                }
            }
        }
        if (differing > 4) return false;
    }
    return true;
}

class TextScrollRedraw : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml", std::string(kApplication)},
                          {"forms/note.yaml", std::string(kNoteForm)},
                          {"forms/note.txt", std::string(kNoteMethod)},
                          {"methods/Note.txt", "AddRecordThroughForm([Notebook])\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
    }
};

TEST_F(TextScrollRedraw, AFieldScrolledByItsBarKeepsItsLinesWhenTheFormIsDrawnAgain) {
    const ProcessNumber entry = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("Note"));
        ErrorVariable = 0;
    });
    RunUntil([] { return FindFormWindowOf(toolbox::FrontWindow()) != nullptr; });
    std::vector<Line> top, scrolled, redrawn;
    user::Then([&] { top = NotesLines(); });
    Click(entry, kNotesDownArrow);
    Click(entry, kNotesDownArrow);
    user::Then([&] {
        scrolled = NotesLines();
        const WindowPtr window = toolbox::FrontWindow();
        const ScopedPort port(window);
        toolbox::InvalidateRect(window->portRect);
    });
    Click(entry, {25, 150});  // the title takes the entry; the update draws the whole form first
    user::Then([&] { redrawn = NotesLines(); });
    Type("\r");
    RunUntilEnded(entry);
    EXPECT_EQ(top.size(), 3u);
    EXPECT_EQ(scrolled.size(), 3u);  // from the third line on
    EXPECT_EQ(redrawn.size(), 3u);
    EXPECT_FALSE(SameLines(scrolled, top));
    EXPECT_TRUE(SameLines(redrawn, scrolled));
}

}  // namespace
}  // namespace kz::test
