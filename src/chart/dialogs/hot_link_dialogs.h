// The editor's dialogs of hot links and fields: the name to publish under ("ct_HLPublish"), one
// link of a list ("ct_HLChoose", over the document's publications or over the links its objects
// follow), a field of the structure ("ct_ChooseField") and the display format of references
// ("ct_FieldFormat"). They change nothing: each answers the choice, or kCancelled. Each yields
// while it is up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/document/chart_document.h"
#include "chart/text/reference_display.h"
#include "platform/result_or.h"

namespace kz::chart {

// A non-empty name of at most 31 characters.
[[nodiscard]] ResultOr<std::string> RunHotLinkPublishDialog(ChartDocument& document);

// The links a choice offers: names and kinds, side by side.
struct LinkList {
    std::vector<std::string> names;
    std::vector<FourCharCode> kinds;
};
// The links that the document's objects follow, each name once (case and accents aside), in list
// order with groups descended.
LinkList HotLinkNameList(const ChartDocument& document);
// The document's publications, in order.
LinkList PublishedLinkList(const ChartDocument& document);

// What the link choice is for: its window title (items of the dialogs' titles).
enum class LinkChoice : int16_t { Withdraw = 45, AddTo = 46, RemoveFollowers = 47 };
[[nodiscard]] ResultOr<HotLinkRecord> RunHotLinkChooseDialog(ChartDocument& document,
                                                             LinkChoice choice,
                                                             const LinkList& links);
// One of the document's publications.
[[nodiscard]] ResultOr<HotLinkRecord> ChooseDocumentLink(ChartDocument& document,
                                                         LinkChoice choice);
// One of the links the document's objects follow.
[[nodiscard]] ResultOr<HotLinkRecord> ChooseSubscribedLink(ChartDocument& document);

// Which fields the field choice offers: those a text can show (no pictures), or pictures too.
// Subtables and BLOBs are never offered, nor hidden tables and fields.
enum class FieldTypes : uint8_t { ForText, WithPictures };
struct FieldChoice {
    int16_t table = 0;
    int16_t field = 0;
};
[[nodiscard]] ResultOr<FieldChoice> RunChooseFieldDialog(ChartDocument& document, FieldTypes types);

// Starts from the format text given; a date or time format is the one last picked from the list.
[[nodiscard]] ResultOr<ReferenceFormat> RunFieldFormatDialog(ChartDocument& document,
                                                             std::string_view text);

}  // namespace kz::chart
