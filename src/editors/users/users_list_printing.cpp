#include "editors/users/users_list_printing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/files/structure.h"
#include "db/files/user_records.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/formats/date_formats.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "print/print_job.h"

namespace kz {
namespace {

constexpr int16_t kListTexts = 147;
constexpr int16_t kUserItem = 1;
constexpr int16_t kBelongsItem = 2;
constexpr int16_t kGroupItem = 3;
constexpr int16_t kMembersItem = 4;
constexpr int16_t kEntryItem = 5;
constexpr int16_t kErrorTexts = 91;
constexpr int16_t kNotPrintedItem = 46;

// On the page, in pixels.
constexpr int kHeaderHeight = 50;
constexpr int kHeaderBaseline = 25;
constexpr int kHeaderRuleAbove = 5;
constexpr int kDateLeft = 10;
constexpr int kPageNumberFromRight = 30;
constexpr int kLineLeft = 10;
constexpr int kIndent = 25;
constexpr int16_t kTextSize = 12;
constexpr int16_t kNumericDate = 0;

struct Line {
    std::string lead;  // plain
    std::string name;
    TextFace leadFace = kPlainFace;
    TextFace nameFace = kPlainFace;
    std::string tail;
    int left = kLineLeft;
};
// A user's or a group's lines, which are kept on one page, with the empty line after them.
using Block = std::vector<Line>;

std::string Text(int16_t item) {
    return std::string(GetIndStringCached(kListTexts, item).View());
}

std::string MemberName(int16_t member) {
    const bool isGroup = member > kGroupReferenceBase || member < -kGroupReferenceBase;
    if (isGroup) {
        const GroupRecord* group = GetGroupRecord(member);
        return group != nullptr ? std::string(group->name.View()) : "";
    }
    const UserRecord* user = GetUserRecord(member);
    return user != nullptr ? std::string(user->name.View()) : "";
}

Block UserBlock(int16_t number, const UserRecord& user) {
    Block block{{.lead = Text(kUserItem),
                 .name = std::string(user.name.View()),
                 .leadFace = kUnderlineFace,
                 .nameFace = kBoldFace | kUnderlineFace}};
    for (size_t table = 0; table < UserTables.size(); ++table) {
        for (const GroupRecord& group : UserTables[table].groups) {
            if (std::ranges::find(group.members, number) == group.members.end()) continue;
            block.push_back({.lead = Text(kEntryItem),
                             .name = std::string(group.name.View()),
                             .left = kIndent});
        }
    }
    if (block.size() > 1) block[0].tail = Text(kBelongsItem);
    block.emplace_back();
    return block;
}

Block GroupBlock(const GroupRecord& group) {
    Block block{{.lead = Text(kGroupItem), .name = std::string(group.name.View())}};
    if (!group.members.empty()) block[0].tail = Text(kMembersItem);
    for (const int16_t member : group.members) {
        const bool isGroup = member > kGroupReferenceBase || member < -kGroupReferenceBase;
        block.push_back({.lead = Text(kEntryItem),
                         .name = MemberName(member),
                         .nameFace = isGroup ? kItalicFace : kPlainFace,
                         .left = kIndent});
    }
    block.emplace_back();
    return block;
}

std::vector<Block> ListBlocks() {
    std::vector<Block> blocks;
    for (size_t table = 0; table < UserTables.size(); ++table) {
        const std::vector<UserRecord>& users = UserTables[table].users;
        for (size_t index = 0; index < users.size(); ++index)
            blocks.push_back(UserBlock(UserNumberAt(table, index), users[index]));
    }
    for (const GroupRecord& group : UserTables[0].groups) blocks.push_back(GroupBlock(group));
    return blocks;
}

class ListPrinter {
public:
    explicit ListPrinter(PStringView title) : title_(title) {}

    // False when printing failed, after saying so.
    bool Print(const std::vector<Block>& blocks) {
        if (!BeginPage()) return false;
        for (const Block& block : blocks) {
            if (v_ + LineHeight() * static_cast<int>(block.size()) > Bottom() && !NextPage())
                return false;
            for (const Line& line : block) {
                DrawLine(line);
                PrintIdle();
                if (Failed()) return false;
            }
        }
        EndPrintJob(port_);
        return true;
    }

private:
    bool BeginPage() {
        BeginPrintJob(port_);
        if (port_ == nullptr || Failed()) return false;
        toolbox::SetPort(port_);
        toolbox::SetTextFont(kApplicationFont);
        toolbox::SetTextSize(kTextSize);
        v_ = port_->portRect.top;
        if (StructureHeader.printHeader) DrawHeader();
        v_ += toolbox::GetFontInfo().ascent;
        return true;
    }

    bool NextPage() {
        EndPrintJob(port_);
        ++page_;
        return !Failed() && BeginPage();
    }

    void DrawHeader() {
        const Rect page = port_->portRect;
        toolbox::SetTextFace(kBoldFace);
        toolbox::MoveTo((page.left + page.right - toolbox::StringWidth(title_)) / 2,
                        page.top + kHeaderBaseline);
        toolbox::DrawString(title_);
        toolbox::SetTextFace(kPlainFace);
        const std::string number = std::to_string(page_);
        toolbox::MoveTo(page.right - kPageNumberFromRight - toolbox::TextWidth(number),
                        page.top + kHeaderBaseline);
        toolbox::DrawText(number);
        const CalendarTime now = toolbox::SecondsToDate(toolbox::ReadDateTime());
        toolbox::MoveTo(page.left + kDateLeft, page.top + kHeaderBaseline);
        toolbox::DrawText(
            DateToText(Date{.day = now.day, .month = now.month, .year = now.year}, kNumericDate));
        const int rule = page.top + kHeaderHeight - kHeaderRuleAbove;
        toolbox::MoveTo(page.left, rule);
        toolbox::LineTo(page.right, rule);
        v_ = page.top + kHeaderHeight;
    }

    // PrintIdle draws the progress window, so each line sets the page's port again.
    void DrawLine(const Line& line) {
        toolbox::SetPort(port_);
        toolbox::MoveTo(port_->portRect.left + line.left, v_);
        toolbox::SetTextFace(line.leadFace);
        toolbox::DrawText(line.lead);
        toolbox::SetTextFace(line.nameFace);
        toolbox::DrawText(line.name);
        toolbox::SetTextFace(kPlainFace);
        toolbox::DrawText(line.tail);
        v_ += LineHeight();
    }

    bool Failed() {
        if (PrintError() == kNoError) return false;
        if (!reported_) ShowAttentionAlert(GetIndStringCached(kErrorTexts, kNotPrintedItem));
        reported_ = true;
        return true;
    }

    static int LineHeight() { return toolbox::GetFontInfo().LineHeight(); }
    int Bottom() const { return port_->portRect.bottom; }

    PString255 title_;
    Port* port_ = nullptr;
    int page_ = 1;
    int v_ = 0;
    bool reported_ = false;
};

}  // namespace

void PrintUsersAndGroupsList(PStringView title) {
    if (OpenPrinting() != kNoError) return ReleasePrinter();
    if (PrintJobDialog(EnginePrintRecord(), PreviewChoice::NotOffered)) {
        const ScopedPort port;
        const ScopedDrawingState state;
        ListPrinter printer(title);
        static_cast<void>(printer.Print(ListBlocks()));
    }
    // The document is the job's; the pages' port is gone by now.
    Port* port = nullptr;
    ClosePrintPort(port);
    CloseJobWindows();
    ReleasePrinter();
}

}  // namespace kz
