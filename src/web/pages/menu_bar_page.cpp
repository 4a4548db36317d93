// The page of a menu bar, for a browser's context: the menus side by side, five to a row, with
// the items that the context's user may choose as links.
#include "web/pages/menu_bar_page.h"
#include "db/files/menu_bars.h"
#include "editors/users/process_user.h"
#include "forms/text_references.h"
#include "foundation/text/characters.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/memory.h"
#include "shell/menus/user_menus.h"
#include "shell/resources/res_file.h"
#include "web/http/reply_text.h"
#include "web/http/web_text.h"
#include "web/pages/page_frame.h"
#include "web/server/replies.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_pages.h"

namespace kz {
namespace {

constexpr int kMenusPerRow = 5;
// A cell this narrow or narrower is left to the browser to size.
constexpr int kMostUnstatedWidth = 5;

// A title or an item as the page shows it: its reference resolved, escaped.
std::string MenuText(std::string_view text) {
    PString80 shown(text.substr(0, 80));
    if (!shown.empty() && shown[0] == ':') ResolveIndexedStringRef(shown);
    return HtmlEscape(shown.View(), CurrentWeb());
}

std::string_view Space(int count) {
    if (TwoByteScript) return std::string_view("   ").substr(0, static_cast<size_t>(count));
    return count == 1 ? "&nbsp;" : "&nbsp;&nbsp;&nbsp;";
}

// The widths of the cells in per cent, menu by menu.
std::vector<int> CellWidths(int count) {
    std::vector<int> widths(static_cast<size_t>(count), 20);
    if (count < kMenusPerRow) {
        std::fill(widths.begin(), widths.end(), 100 / std::max(count, 1));
        return widths;
    }
    for (int rowStart = 0; rowStart < count; rowStart += kMenusPerRow) {
        const int inRow = std::min(kMenusPerRow, count - rowStart);
        widths[static_cast<size_t>(rowStart + inRow - 1)] = 100 - 20 * (inRow - 1);
    }
    return widths;
}

std::string WidthAttribute(int percent) {
    if (percent <= kMostUnstatedWidth) return {};
    return "WIDTH=\"" + std::to_string(percent) + "%\"";
}

// The user may choose the item: its group and its method's admit them, and it is enabled.
bool IsActiveItem(const MenuItemDefinition& item, int32_t context) {
    if (!item.Has(kMenuItemEnabled) || item.Has(kMenuItemSeparator)) return false;
    if (!ProcessUserInGroup(item.accessGroup, context)) return false;
    if (item.method <= 0 || static_cast<size_t>(item.method) > ProjectMethodTable.size())
        return false;
    const ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(item.method) - 1];
    return method.accessGroup == 0 || ProcessUserInGroup(method.accessGroup, context);
}

void WriteItem(std::string& page, const MenuItemDefinition& item, int bar, int menu, int number) {
    const WebConnection& web = CurrentWeb();
    const std::string text = item.Has(kMenuItemSeparator) ? std::string() : MenuText(item.text);
    if (!IsActiveItem(item, web.contextNumber)) {
        AppendLine(page, "<BR>");
        page +=
            "<FONT COLOR=\"#777777\"><B>" + std::string(Space(1)) + "</B>" + text + "   </FONT>";
        return;
    }
    // Every item, one that starts a process on the desktop too, is chosen within the browser's
    // context: its page comes in the same window, with that browser's records and selections.
    const std::string link = LinkStart("KZmenu/") + std::to_string(bar) + "-" +
                             std::to_string(menu) + "-" + std::to_string(number) + MarkerSuffix();
    page += "<BR><B>" + std::string(Space(1)) + "</B><A Href=\"" + link + "\"";
    page += ">" + text;
    AppendLine(page, "</A>");
    page += Space(3);
}

void WriteRow(std::string& page, const UserMenuBar& menus, int bar, int first, int count,
              const std::vector<int>& widths) {
    for (const std::string_view line :
         {R"(<TABLE WIDTH="100%" BORDER="0" CELLPADDING="0" CELLSPACING="1" BGCOLOR="#CCCCCC">)",
          "<TR>", R"(<TD VALIGN="TOP">)",
          R"(<TABLE WIDTH="100%" BORDER="0" CELLPADDING="0" CELLSPACING="1">)", "<TR>"})
        AppendLine(page, line);
    for (int i = first; i < first + count; ++i) {
        const MenuDefinition& menu = menus.menus[static_cast<size_t>(i)]->definition;
        page += "<TD NOWRAP " + WidthAttribute(widths[static_cast<size_t>(i)]) +
                R"( HEIGHT="20" VALIGN="MIDDLE" BGCOLOR="#000000">)";
        page += R"(<FONT COLOR="#FFFFFF"><B>)" + std::string(Space(1)) + MenuText(menu.title) +
                std::string(Space(3)) + "</B></FONT>";
        AppendLine(page, "</TD>");
    }
    AppendLine(page, "</TR>");
    AppendLine(page, "<TR>");
    for (int i = first; i < first + count; ++i) {
        const MenuDefinition& menu = menus.menus[static_cast<size_t>(i)]->definition;
        page += "<TD NOWRAP " + WidthAttribute(widths[static_cast<size_t>(i)]);
        AppendLine(page, R"( VALIGN="TOP" BGCOLOR="#FFFFFF">)");
        for (size_t item = 0; item < menu.items.size(); ++item)
            WriteItem(page, menu.items[item], bar, i + 1, static_cast<int>(item) + 1);
        page += "<BR>" + std::string(Space(1));
        AppendLine(page, "</TD>");
    }
    for (const std::string_view line : {"</TR>", "</TABLE>", "</TD>", "</TR>", "</TABLE>", "<BR>"})
        AppendLine(page, line);
}

void WriteMenuBarPicture(std::string& page, int bar) {
    const auto id = static_cast<int16_t>(kMenuBarPictureBase + bar);
    const Handle picture = ResFileGetResource(kMenuBarPictureType, id);
    if (picture == nullptr) return;
    toolbox::MakeHandlePurgeable(picture);
    AppendLine(page, "<BR><BR>");
    AppendLine(page, "<CENTER>");
    page += "<IMG SRC=\"/KZimg/KZmbarpict/" + std::to_string(id) + "\"";
    AppendLine(page, ">");
    AppendLine(page, "</CENTER>");
}

}  // namespace

ResultCode WriteMenuBarPage(int16_t bar, std::string& page) {
    const UserMenuBar* menus = bar >= 1 ? AcquireMenuBar(bar) : nullptr;
    if (menus == nullptr) return kFileNotFound;
    WriteDocTypeLine(page);
    AppendLine(page, "<HTML>");
    WriteHtmlHead(page);
    AppendLine(page, kGeneratorLine);
    // The bar is named by its first menu, which names the application in most.
    const std::string title =
        menus->menus.empty() ? ApplicationTitle() : MenuText(menus->menus[0]->definition.title);
    AppendLine(page, "<TITLE>" + title + "</TITLE>");
    AppendLine(page, kGeneratedPageStyle);
    AppendLine(page, "</HEAD>");
    WriteHtmlBodyStart(page, {}, "#EEEEEE");

    const int count = static_cast<int>(menus->menus.size());
    const std::vector<int> widths = CellWidths(count);
    for (int first = 0; first < count; first += kMenusPerRow)
        WriteRow(page, *menus, bar, first, std::min(kMenusPerRow, count - first), widths);
    WriteMenuBarPicture(page, bar);
    AppendLine(page, "</BODY>");
    AppendLine(page, "</HTML>");
    AppendLine(page, "");
    ReleaseMenuBar(bar);
    return 0;
}

ResultCode ServeMenuBarPage(int16_t bar) {
    std::string page;
    if (WriteMenuBarPage(bar, page) != 0) {
        DiscardResult(SendErrorPage(ErrorPage::NoHomePage),
                      "an error page that cannot be sent has nobody left to reach");
        const int32_t context = CurrentWeb().contextNumber;
        if (FindContextWeb(context) != nullptr) StopContext(context);
        return 0;
    }
    SetHtmlReply(page);
    return SendReply();
}

}  // namespace kz
