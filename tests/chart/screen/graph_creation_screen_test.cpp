// The new-chart dialog on a real display, worked with a real mouse on the sample order book: the
// lines and their second style, points, chosen by clicks on their pictures, and the invoices'
// statuses and totals dragged into that chart from the chart menu; then a text table on the
// clipboard double-clicked into a column chart by the package's command. Each graph is checked by
// its type, series and values, with screenshots at each step.
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

// The values of a told series "name=v1,v2,...".
std::vector<double> ValuesOf(const std::string& series) {
    std::vector<double> values;
    std::istringstream items(series.substr(series.find('=') + 1));
    for (std::string item; std::getline(items, item, ',');) values.push_back(std::stod(item));
    return values;
}

// The parts of a "graph" line: type, categories, then the series.
std::vector<std::string> PartsOf(const std::string& line) {
    std::vector<std::string> parts;
    std::istringstream words(line.substr(line.find(' ') + 1));
    for (std::string part; std::getline(words, part, '|');) {
        const size_t first = part.find_first_not_of(' ');
        const size_t last = part.find_last_not_of(' ');
        parts.push_back(first == std::string::npos ? "" : part.substr(first, last - first + 1));
    }
    return parts;
}

class GraphCreationOnScreen : public VirtualDisplayTest {
protected:
    // Reads what the trial tells up to the first line that begins with `prefix`, and answers it.
    std::string Until(const std::string& prefix) {
        for (;;) {
            const std::string line = trial->WaitForLine("");
            if (line.empty()) return line;
            std::istringstream words(line);
            std::string word, name;
            words >> word;
            if (word == "place" && words >> name) places[name] = PointAfter(line, 2);
            if (line.starts_with(prefix)) return line;
        }
    }
    Point At(const std::string& name) {
        const auto found = places.find(name);
        EXPECT_NE(found, places.end()) << name << "\n" << trial->Transcript();
        return found != places.end() ? found->second : Point{};
    }
    void DragTo(const std::string& from, const std::string& to) {
        Drag(At(from), At(to) - At(from));
        Settle();
    }
    void ClickAt(const std::string& name, int times = 1) {
        Click(At(name), times);
        Settle();
    }
    // A dialog's window takes a moment to come up, and a page to be drawn.
    void Settle() { Run("sleep 1"); }

    std::map<std::string, Point> places;
};

TEST_F(GraphCreationOnScreen, PointsOfTwoFieldsOfTheSampleAndColumnsOfAClipboardTable) {
    StartProgram("graph_creation_trial");
    const std::string total = trial->WaitForLine("total ");
    ASSERT_FALSE(total.empty()) << trial->Transcript();
    ASSERT_EQ(trial->WaitForLine("ready"), "ready") << trial->Transcript();
    ASSERT_EQ(Until("front "), "front ct_GraphCreation") << trial->Transcript();
    FindHostWindow("KZ");
    if (IsSkipped() || HasFatalFailure()) return;
    Settle();
    Screenshot("new_chart_types");

    // Lines, by their picture; then their points style, by its picture.
    ClickAt("vPict2");
    ClickAt("tab:2");
    Screenshot("new_chart_line_styles");
    ClickAt("vPics2");
    Screenshot("new_chart_points_chosen");

    // The invoices, third of the tables; their statuses (field 4) and totals (field 5).
    ClickAt("tab:3");
    ClickAt("vListT:3");
    DragTo("vListF:4", "vXAxis");
    DragTo("vListF:5", "vListYAxis");
    Screenshot("new_chart_fields");
    ClickAt("vOK");
    const std::vector<std::string> fields = PartsOf(Until("graph "));
    ASSERT_EQ(fields.size(), 3u) << trial->Transcript();
    EXPECT_EQ(fields[0], "5") << "points, the lines' second style";
    EXPECT_FALSE(fields[1].empty()) << "the statuses are the categories";
    EXPECT_TRUE(fields[2].starts_with("Total=")) << fields[2];
    const std::vector<double> totals = ValuesOf(fields[2]);
    EXPECT_EQ(totals.size(),
              static_cast<size_t>(std::count(fields[1].begin(), fields[1].end(), ',') + 1))
        << "one summed total a status";
    EXPECT_NEAR(std::accumulate(totals.begin(), totals.end(), 0.0),
                std::stod(total.substr(total.find(' ') + 1)), 0.01)
        << "the statuses' sums add up to the invoices' total";
    ASSERT_EQ(Until("drawn"), "drawn") << trial->Transcript();
    Settle();
    Screenshot("new_chart_from_fields");

    // The first chart, selected, is cleared; the second takes its place.
    Keys("BackSpace");
    Settle();
    Keys("n");
    ASSERT_EQ(Until("front "), "front ct_GraphCreation") << trial->Transcript();
    Settle();
    ClickAt("tab:3");
    ClickAt("vClip");
    for (const char* row : {"vListF:1", "vListF:2", "vListF:3"}) ClickAt(row, 2);
    Screenshot("new_chart_clipboard");
    ClickAt("vOK");
    EXPECT_EQ(Until("graph "), "graph 2 | Q1,Q2 | North=120,150 | South=80,95")
        << trial->Transcript();
    ASSERT_EQ(Until("drawn"), "drawn") << trial->Transcript();
    Settle();
    Screenshot("new_chart_from_clipboard");
    Keys("q");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

}  // namespace
}  // namespace kz::test
