// A new user's first walk through the sample order book, on a display of its own, with real keys
// and clicks: find a customer, enter an invoice of three lines, quit, start again and find it.
//
// The test cannot read text off the screen, so it reads what the program shows in two ways: a
// window that opens or changes is seen in screenshots, and a field's value is copied to the host's
// clipboard with the keys a user would press. Places are taken from the window that the program
// opened, as offsets from its top left corner in the sample's forms.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/graphics/pixel_format.h"
#include "support/test_folders.h"
#include "walk_sample.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

// Where the inside of the application's background window begins in the frame: below its title
// bar and right of its border.
constexpr Point kInsideCorner{46, 4};
// Part of the menu bar where the application's titles come after the first, which is where a bar
// without them is empty; "Order book", "Customers" and the rest darken some hundreds of its pixels.
constexpr Rect kMenuTitles{3, 60, 3 + 14, 60 + 300};
constexpr int kTitlePixels = 100;
// Pixels that differ by more than a faint shade; a blinking insertion point changes fewer than
// this.
constexpr int kStill = 40;
constexpr int kFaintShade = 25;
// Starting a program built with the sanitizers on a busy machine, and filling its data, is slow.
constexpr auto kPatience = 90s;

// How far in from the frame's bottom and right the background window's border reaches.
constexpr Point kEdges{4, 5};
// Less than what an alert covers when it opens, more than what a window's title changes when
// another comes in front of it.
constexpr Point kAlertSize{100, 240};

constexpr const char* kNote = "Walked through by a new user";

// The colours of a row of the area, which must lie inside the picture.
std::span<const Color> RowIn(const Image& picture, const Rect& area, int v) {
    const auto* row = reinterpret_cast<const Color*>(picture.Row(v));
    return {row + (area.left - picture.bounds.left), static_cast<size_t>(area.Width())};
}

bool Covers(const Image& picture, const Rect& area) {
    return picture.depth == 32 && picture.bounds.Intersection(area) == area;
}

// By more than a faint shade.
bool Apart(Color a, Color b) {
    return std::abs(RedOf(a) - RedOf(b)) > kFaintShade ||
           std::abs(GreenOf(a) - GreenOf(b)) > kFaintShade ||
           std::abs(BlueOf(a) - BlueOf(b)) > kFaintShade;
}

// Calls visit(point) for each pixel of the area where the pictures differ by more than a faint
// shade. Rows that are alike, most of them from one step to the next, are passed over whole.
template <typename Visit>
void ForEachChange(const Image& one, const Image& other, const Rect& area, Visit visit) {
    if (!Covers(one, area) || !Covers(other, area)) return;
    for (int16_t v = area.top; v < area.bottom; ++v) {
        const std::span<const Color> a = RowIn(one, area, v), b = RowIn(other, area, v);
        if (std::memcmp(a.data(), b.data(), a.size_bytes()) == 0) continue;
        for (size_t i = 0; i < a.size(); ++i) {
            if (Apart(a[i], b[i])) visit(Point(v, static_cast<int16_t>(area.left + i)));
        }
    }
}

class DesktopWalk : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sample = CompileTheSample();
        ASSERT_FALSE(sample.structure.empty());
        // The frame that a first start gives on a screen of 1280 by 800, which the sample's
        // windows must fit; the display is larger.
        std::filesystem::create_directories(sample.home);
        std::ofstream(sample.home / "WIN.INI") << "[KZ]\nMDI=0 0 1024 728\n";
    }

    void Open() {
        trial = OpenTheSample(sample, {"DISPLAY=" + display});
        ASSERT_TRUE(trial->Started());
        FindHostWindow("KZ");
        FindFrameEdges();
        last = ShotOnceReady("opened");
        edgesInFront = Capture();
    }

    // The background window's border along the bottom and the right of the frame, which every
    // window of the application must leave as it was: a window that runs past the frame covers it
    // there, and a user can neither see nor reach what lies beyond. The border is darker while the
    // background window is in front, as it is with no other window open, than behind one.
    void FindFrameEdges() {
        const int width = hostSize.h, height = hostSize.v;
        ASSERT_GT(width, kInsideCorner.h + kEdges.h);
        ASSERT_GT(height, kInsideCorner.v + kEdges.v);
        const auto at = [&](int top, int left, int bottom, int right) {
            return Rect(static_cast<int16_t>(hostOrigin.v + top),
                        static_cast<int16_t>(hostOrigin.h + left),
                        static_cast<int16_t>(hostOrigin.v + bottom),
                        static_cast<int16_t>(hostOrigin.h + right));
        };
        inside = at(kInsideCorner.v, kInsideCorner.h, height - kEdges.v, width - kEdges.h);
        frameEdges = {at(height - kEdges.v, 0, height, width),
                      at(kInsideCorner.v, width - kEdges.h, height, width)};
    }

    // Fails the step when a window covers some of the frame's edges. The first step that shows
    // the edges otherwise than in front shows them behind a window, the small one of the search,
    // and the frame keeps its place and look after a restart; should that window itself have
    // covered them, the steps after it that show them bare differ from it and fail instead.
    void ExpectInsideTheFrame(const Image& shot, const std::string& name) {
        const auto covered = [&](const Rect& edge) {
            int count = 0;
            for (int16_t v = edge.top; v < edge.bottom; ++v) {
                const std::span<const Color> now = RowIn(shot, edge, v);
                const std::span<const Color> inFront = RowIn(edgesInFront, edge, v);
                for (size_t i = 0; i < now.size(); ++i) {
                    count += Apart(now[i], inFront[i]) &&
                             (!edgesBehind || Apart(now[i], RowIn(*edgesBehind, edge, v)[i]));
                }
            }
            return count;
        };
        const auto coveredAnywhere = [&] {
            return std::ranges::any_of(frameEdges, [&](const Rect& edge) {
                return Covers(shot, edge) && Covers(edgesInFront, edge) && covered(edge) > 0;
            });
        };
        if (!edgesBehind && coveredAnywhere()) {
            edgesBehind = Image::CopyOf(shot, shot.bounds);
            if (!coveredAnywhere()) return;
        }
        for (const Rect& edge : frameEdges) {
            if (!Covers(shot, edge) || !Covers(edgesInFront, edge)) continue;
            EXPECT_EQ(covered(edge), 0) << name << ": a window runs past the frame's "
                                        << (edge.Width() > edge.Height() ? "bottom" : "right");
        }
    }

    void Quit() {
        Keys("ctrl+q");
        EXPECT_EQ(trial->WaitForExit(), 0) << "quitting from the menu";
        trial.reset();
    }

    // Pixels of the application's window, or of an area of it, that differ between two pictures.
    int Difference(const Image& one, const Image& other) const {
        return DifferenceIn(one, other, inside);
    }
    static int DifferenceIn(const Image& one, const Image& other, const Rect& area) {
        int count = 0;
        ForEachChange(one, other, area, [&](Point) { ++count; });
        return count;
    }

    // Pictures until two in a row are alike.
    Image ShotOnceStill(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        Image previous = Capture();
        while (true) {
            std::this_thread::sleep_for(150ms);
            Image shot = Capture();
            if (Difference(previous, shot) < kStill) return Settle(std::move(shot), name);
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the screen did not settle for " << name;
                return Settle(std::move(shot), name);
            }
            previous = std::move(shot);
        }
    }

    // A start draws a blank frame, then the background window, and the application's menu titles
    // last; keys pressed before the titles are in the bar go to a program that cannot take them
    // yet, and a screen that holds still between two of those stages is no sign of readiness.
    Image ShotOnceReady(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!MenuTitlesShown(Capture())) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the application's menus never came into the bar";
                break;
            }
            std::this_thread::sleep_for(150ms);
        }
        return ShotOnceStill(name);
    }

    // Dark pixels in the bar to the right of where the frame's own Help title ends.
    static bool MenuTitlesShown(const Image& shot) {
        if (!Covers(shot, kMenuTitles)) return false;
        int dark = 0;
        for (int16_t v = kMenuTitles.top; v < kMenuTitles.bottom; ++v) {
            for (const Color color : RowIn(shot, kMenuTitles, v)) dark += IsDark(color);
        }
        return dark >= kTitlePixels;
    }

    // Pictures until the screen differs from the last step's and has settled: the program shows
    // what it did only when it next waits, and a busy machine may keep it from waiting for a while.
    void ShotOnceChanged(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (Difference(last, Capture()) < kStill) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "nothing changed on the screen for " << name;
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
        Image settled = ShotOnceStill(name);
        ExpectInsideTheFrame(settled, name);
        changedFrom = std::exchange(last, std::move(settled));
    }

    // Keeps the settled picture under the step's number, so that the folder reads in order; only
    // where $KZ_SCREENSHOTS asks for the pictures, since the scratch folder goes with the run and
    // writing thirty of them costs a loaded machine many seconds.
    Image Settle(Image shot, const std::string& name) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d_", ++steps);
        if (std::getenv("KZ_SCREENSHOTS") != nullptr)
            Keep(shot, "walk_" + std::string(number) + name);
        return shot;
    }

    // The top left corner of what the last step changed, which for a window just opened over the
    // background is the corner of its frame.
    Point ChangedCorner() {
        Point corner(inside.bottom, inside.right);
        ForEachChange(changedFrom, last, inside, [&](Point at) {
            corner = Point(std::min(corner.v, at.v), std::min(corner.h, at.h));
        });
        EXPECT_LT(corner.v, inside.bottom) << "no window changed";
        return corner;
    }

    // The smallest rectangle that holds what the last step changed.
    Rect ChangedArea() {
        Rect area(inside.bottom, inside.right, inside.top, inside.left);
        ForEachChange(changedFrom, last, inside, [&](Point at) {
            area = Rect(std::min(area.top, at.v), std::min(area.left, at.h),
                        std::max<int16_t>(area.bottom, static_cast<int16_t>(at.v + 1)),
                        std::max<int16_t>(area.right, static_cast<int16_t>(at.h + 1)));
        });
        return area;
    }

    // Steps until what changed is as large as an alert, which may come some time after another
    // window of the program has gone behind; answers where it changed.
    Rect ShotOnceAlerted(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            ShotOnceChanged(name);
            const Rect area = ChangedArea();
            if (area.Height() >= kAlertSize.v && area.Width() >= kAlertSize.h) return area;
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "no alert came for " << name;
                return area;
            }
        }
    }

    // A window that the keys open: answers its corner.
    Point OpenWindow(const std::string& keys, const std::string& name) {
        Keys(keys);
        ShotOnceChanged(name);
        return ChangedCorner();
    }

    void ClickIn(Point window, Point offset, const std::string& name, int times = 1) {
        Click(window + offset, times);
        ShotOnceChanged(name);
    }

    // What a field shows, copied as a user would: it must be the field with the insertion point.
    // Each copy in the walk expects another text than the one before.
    std::string CopiedField(const std::string& expected) {
        Keys("ctrl+a ctrl+c");
        return ClipboardOnceItHolds(expected);
    }

    void Type(const std::string& text) { Run("xdotool type --delay 40 " + Quoted(text)); }

    // A quantity too large for its field is told at Tab, and again at the next Tab and at Save,
    // until it is mended; it is left selected for the quantity typed next. The alert at the first
    // Tab is read as pixels, its text with them, and each later one must show the same.
    void RefuseQuantity(Point save) {
        Type("32768");
        const struct {
            const char* move;
            const char* name;
        } moves[] = {{"Tab", "refused_at_tab"}, {"Tab", "refused_again"}, {"", "refused_at_save"}};
        std::optional<Image> alert;
        for (const auto& [move, name] : moves) {
            if (*move != 0) {
                Keys(move);
            } else {
                Click(save);
            }
            const Rect area = ShotOnceAlerted(name);
            if (!alert) alert = Image::CopyOf(last, area);
            ASSERT_TRUE(alert.has_value()) << name;
            EXPECT_LT(DifferenceIn(*alert, last, alert->bounds), kStill)
                << name << ": the alert that refuses the quantity is not shown";
            Keys("Return");
            ShotOnceChanged(std::string(name) + "_told");
            EXPECT_GT(DifferenceIn(*alert, last, alert->bounds), kStill)
                << name << ": the alert stays";
        }
        Keys("ctrl+a");
    }

    // The sample's export works out each customer's total by a search of the invoices for each
    // customer in turn, which loads each invoice it looks at with its customer, of the table that
    // the loop goes through; the same sums over the invoices that it exports, worked out by another
    // database, must agree with them. Each is "count total" by customer code; customers without
    // invoices are left out.
    void ExpectExportedTotalsToAgree() {
        const std::filesystem::path folder = sample.structure.parent_path();
        const std::filesystem::path totals = folder / "Customer totals.txt";
        const std::filesystem::path invoices = folder / "Invoices.txt";
        std::filesystem::remove(totals);
        std::filesystem::remove(invoices);
        // It tells the user once it is done.
        Keys("ctrl+t");
        ShotOnceAlerted("totals_exported");
        Keys("Return");
        ShotOnceChanged("totals_told");

        std::map<std::string, std::string> exported;
        std::ifstream lines(totals);
        int customers = 0;
        for (std::string code, count, total; lines >> code >> count >> total; ++customers) {
            if (count != "0") exported[code] = count + " " + Cents(std::stod(total));
        }
        EXPECT_GT(customers, 1) << "the totals exported";
        const std::string query =
            "create table invoices (number integer, customer text, total real);\n"
            ".mode tabs\n.import " +
            Quoted(invoices.string()) +
            " invoices\n"
            "select customer, count(*), sum(total) from invoices group by customer;\n";
        std::ofstream(folder / "totals.sql") << query;
        std::istringstream summed(
            Run("sqlite3 :memory: < " + Quoted((folder / "totals.sql").string())));
        std::map<std::string, std::string> expected;
        for (std::string row; std::getline(summed, row);) {
            std::istringstream fields(row);
            std::string code, count, total;
            if (std::getline(fields, code, '\t') && std::getline(fields, count, '\t') &&
                std::getline(fields, total)) {
                expected[code] = count + " " + Cents(std::stod(total));
            }
        }
        EXPECT_GT(expected.size(), 1U) << "the invoices exported";
        EXPECT_EQ(exported, expected);
    }

    static std::string Cents(double amount) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", amount);
        return text;
    }

    WalkSample sample;
    // The inside of the background window, where the application's windows open and change, and
    // its border beside the frame's bottom and right.
    Rect inside;
    std::array<Rect, 2> frameEdges;
    Image edgesInFront;
    std::optional<Image> edgesBehind;
    Image last;
    Image changedFrom;
    int steps = 0;
};

// Offsets in the sample's windows, from the top left corner of the frame.
namespace place {
constexpr Point kFirstRow{53, 129};
constexpr Point kThirdRow{89, 129};
constexpr Point kFormCancel{218, 319};
// The invoice.
constexpr Point kCustomer{128, 141};
constexpr Point kAddLine{345, 66};
constexpr Point kOpenLine{345, 166};
constexpr Point kLineRows[] = {{175, 141}, {195, 141}, {215, 141}};
constexpr Point kNotes{415, 309};
constexpr Point kSave{473, 482};
constexpr Point kCancel{473, 394};
// The line, shown in the invoice's window.
constexpr Point kLineSave{192, 434};
constexpr Point kLineCancel{192, 345};
}  // namespace place

TEST_F(DesktopWalk, FindsACustomerEntersAnInvoiceAndFindsItAfterARestart) {
    Open();

    // The customers whose name has "Dubois" in it, and one of them opened.
    const Point search = OpenWindow("ctrl+f", "find_customers");
    Type("Dubois");
    Keys("Return");
    ShotOnceChanged("customers_found");
    ClickIn(search, place::kThirdRow, "customer", 2);
    EXPECT_EQ(CopiedField("Dubois Consulting"), "Dubois Consulting");
    ClickIn(search, place::kFormCancel, "customers_found_again");
    Keys("Escape");
    ShotOnceChanged("customers_closed");

    // An invoice for that customer (the sample's made-up data gives it the code C00042). The
    // beginning of a code is enough: the one customer whose code begins so is taken at once, and
    // when several do, a list of them offers the choice.
    const Point invoice = OpenWindow("ctrl+n", "new_invoice");
    Click(invoice + place::kCustomer);
    Type("C0040");
    Keys("Tab");
    ShotOnceChanged("invoice_only_customer");
    Click(invoice + place::kCustomer);
    EXPECT_EQ(CopiedField("C00400"), "C00400");
    Type("C0004");
    Keys("Tab");
    ShotOnceChanged("customers_to_choose");
    Keys("Down");
    ShotOnceChanged("second_customer_chosen");
    Keys("Down");
    ShotOnceChanged("third_customer_chosen");
    Keys("Return");
    ShotOnceChanged("invoice_customer");
    // Both ways the README gives: a line typed in its new row, or opened in a form of its own.
    enum class Entry { InTheRow, InItsForm };
    // The first quantity is typed too large at first, which its form refuses.
    const struct {
        const char* product;
        const char* quantity;
        Entry entry;
    } lines[] = {{"P001", "3", Entry::InItsForm},
                 {"P017", "2", Entry::InTheRow},
                 {"P023", "1", Entry::InItsForm}};
    for (const auto& [product, quantity, entry] : lines) {
        ClickIn(invoice, place::kAddLine, std::string("add_") + product);
        if (entry == Entry::InItsForm) {
            ClickIn(invoice, place::kOpenLine, std::string("line_") + product);
        }
        Type(product);
        Keys("Tab");
        if (product == lines[0].product) RefuseQuantity(invoice + place::kLineSave);
        Type(quantity);
        Keys("Tab");
        ShotOnceChanged(std::string("line_entered_") + product);
        if (entry == Entry::InItsForm) {
            ClickIn(invoice, place::kLineSave, std::string("invoice_with_") + product);
        }
    }
    Click(invoice + place::kNotes);
    Type(kNote);
    ShotOnceChanged("invoice_noted");
    ClickIn(invoice, place::kSave, "invoice_saved");
    Quit();

    // Again: the latest invoice comes first in the list of all of them.
    Open();
    const Point list = OpenWindow("ctrl+3", "all_invoices");
    ClickIn(list, place::kFirstRow, "invoice_found", 2);
    Click(list + place::kNotes);
    EXPECT_EQ(CopiedField(kNote), kNote);
    Click(list + place::kCustomer);
    EXPECT_EQ(CopiedField("C00042"), "C00042");
    for (size_t line = 0; line < std::size(lines); ++line) {
        const std::string name = "found_line_" + std::to_string(line + 1);
        ClickIn(list, place::kLineRows[line], name, 2);
        EXPECT_EQ(CopiedField(lines[line].product), lines[line].product) << name;
        Keys("Tab");
        EXPECT_EQ(CopiedField(lines[line].quantity), lines[line].quantity) << name;
        ClickIn(list, place::kLineCancel, name + "_closed");
    }
    ClickIn(list, place::kCancel, "invoice_closed");
    // With the list of invoices still in front.
    ExpectExportedTotalsToAgree();
    Quit();
}

constexpr Color kSketchTeal = 0x008080;

// The teal fill of the rectangle in the starting sketch: the smallest rectangle that holds its
// pixels in the application's window, empty when none shows.
Rect TealIn(const Image& shot, const Rect& inside) {
    Rect found(inside.bottom, inside.right, inside.top, inside.left);
    if (!Covers(shot, inside)) return found;
    for (int16_t v = inside.top; v < inside.bottom; ++v) {
        const std::span<const Color> row = RowIn(shot, inside, v);
        for (size_t i = 0; i < row.size(); ++i) {
            if (Apart(row[i], kSketchTeal)) continue;
            const auto h = static_cast<int16_t>(inside.left + i);
            found = Rect(std::min(found.top, v), std::min(found.left, h),
                         std::max<int16_t>(found.bottom, static_cast<int16_t>(v + 1)),
                         std::max<int16_t>(found.right, static_cast<int16_t>(h + 1)));
        }
    }
    return found;
}

Point CentreOf(const Rect& rect) {
    return {static_cast<int16_t>((rect.top + rect.bottom) / 2),
            static_cast<int16_t>((rect.left + rect.right) / 2)};
}

// A product's sketch is a chart area bound to its picture field. The drawing that a product
// without one starts from is a chart file of the area's name beside the structure; once edited it
// is kept in the record, so the file goes before the restart.
TEST_F(DesktopWalk, EditsAProductSketchThatTheRecordKeepsAcrossARestart) {
    const std::filesystem::path starting = sample.structure.parent_path() / "Sketch_.KCT";
    Run(Quoted((ProgramFolder() / "chart_area_trial").string()) + " --write " +
        Quoted(starting.string()));
    ASSERT_TRUE(std::filesystem::exists(starting));
    Open();
    const Point list = OpenWindow("ctrl+2", "all_products");
    ClickIn(list, place::kFirstRow, "product_sketch", 2);
    const Rect drawn = TealIn(last, inside);
    ASSERT_FALSE(drawn.IsEmpty()) << "the sketch is not drawn";

    // A click selects the rectangle, and each press of the arrow key moves it one point.
    Click(CentreOf(drawn));
    ShotOnceChanged("sketch_selected");
    Keys("Right Right Right Right Right Right Right Right Right Right");
    ShotOnceChanged("sketch_moved");
    const Rect moved = TealIn(last, inside);
    EXPECT_EQ(moved.left, drawn.left + 10);
    EXPECT_EQ(moved.top, drawn.top);
    Keys("Return");
    ShotOnceChanged("sketch_saved");
    Quit();

    std::filesystem::remove(starting);
    Open();
    const Point again = OpenWindow("ctrl+2", "all_products_again");
    ClickIn(again, place::kFirstRow, "product_sketch_again", 2);
    const Rect restored = TealIn(last, inside);
    EXPECT_EQ(restored, moved) << "the sketch is not where it was left";
    Click(CentreOf(restored));
    ShotOnceChanged("sketch_selected_again");
    Keys("Down");
    ShotOnceChanged("sketch_moved_again");
    EXPECT_EQ(TealIn(last, inside).top, restored.top + 1) << "the sketch is not editable";
    Keys("Escape");
    ShotOnceChanged("sketch_left");
    Quit();
}

}  // namespace
}  // namespace kz::test
