// Forms as HTML pages: the data-entry page of the form that a web context shows, and the
// record-list page of its output form. The context renders them into the reply of the connection
// that asked, with the connection's request, marker and link form lent to it (see page_frame.h),
// from the form runtime's own state: the running process's form window, its page and records.
//
// Rendering shows; it changes nothing in the records or variables that it reads. The names of the
// inputs are those that a posted form is applied back through: "KZField-table-field",
// "KZVar-name" and "KZVar.name", "kzradio" with the scope and a letter, and a picture's id.
// Everything that renders runs the form's display events, which are methods, and so can yield.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/result_code.h"

namespace kz {

struct FormWindow;
struct FormMarkers;

// A context that shows no form.
constexpr ResultCode kNoFormInContext = -9700;

// A whole page, its reply header before it; or HTML to stand in another page.
enum class PageExtent : uint8_t { Full, Partial };
// What the objects are rendered as: a form of their own, or a cell of a record-list page, whose
// objects only show.
enum class PageCell : uint8_t { Form, ListCell };

// The data-entry page of the running process's form window, or a part of one made of `chain`
// (null: the page shown). Chooses the layout by the connection's browser level: absolutely
// placed blocks for HTML 4.0 browsers, a grid table for the others and for list forms. A full page
// goes into `buffer` with its reply header. Fails with kNoFormInContext, or with LastError for a
// form without objects, writing nothing.
[[nodiscard]] ResultCode RenderFormPage(PageExtent extent, PageCell cell, Handle chain,
                                        std::string& buffer);
[[nodiscard]] ResultCode RenderFormPage32(PageExtent extent, PageCell cell, Handle chain,
                                          std::string& buffer);
[[nodiscard]] ResultCode RenderFormPage40(PageExtent extent, PageCell cell, Handle chain,
                                          std::string& buffer);

// One cell of a record-list page made of `chain`, its objects placed in a grid of exactly `width`
// pixels, so that the cells of one column line up whatever they hold. Fails as RenderFormPage.
[[nodiscard]] ResultCode RenderListCell(Handle chain, int width, std::string& buffer);

// The URL of the chain's background picture (a picture at the form's corner, tiled), or none.
std::optional<std::string> BackgroundUrl(Handle chain);
// True when no object of the chain takes input, so that a part of a page needs no FORM.
bool ChainIsStatic(const FormWindow& window, Handle chain);

// A list form's objects split for the record-list page: entry 0 the header area, entry 1 the
// footer area, then one chain for each column, left to right, with the rectangle that made it.
// The chains are copies and belong to the record (DisposeListColumns).
constexpr size_t kHeaderAreaEntry = 0;
constexpr size_t kFooterAreaEntry = 1;
constexpr size_t kFirstColumnEntry = 2;
struct ListColumns {
    std::vector<Handle> chains{nullptr, nullptr};
    std::vector<Rect> columns{Rect{}, Rect{}};
};
void DisposeListColumns(ListColumns& columns);

// The rows' split of the list form `chain` and, in `headers`, the column headers' one. The rows'
// footer area always holds a button: one posting "zzzdone" is added when the form has none.
ListColumns BuildListColumns(Handle chain, const FormMarkers& markers, ListColumns& headers);

// The record-list page of the running process's output form over its table's selection, paged by
// the context's rows per page and first row. Null splits: the window's own.
[[nodiscard]] ResultCode RenderListPage(PageExtent extent, const ListColumns* rows,
                                        const ListColumns* headers, std::string& buffer);

// A deep copy: text, picture, list and format handles are duplicated. Null when memory runs out.
[[nodiscard]] Handle CopyFormObject(Handle object);
// Orders the chain top to bottom, then left to right, as the pages place it.
void SortObjectChain(Handle& chain);

}  // namespace kz
