/*
 * Keeps the one current label document in a function-local static and builds its successors. A new
 * document starts from the struct's own defaults, then takes the engine's print record, from which
 * its paper, page and margins follow. Replacing or disposing of the document destroys the old one,
 * so pointers and references handed out earlier must not be used after either call.
 */
#include "print/labels/label_document.h"

#include <cassert>
#include <memory>

#include "platform/toolbox/drawing/text.h"
#include "print/print_job.h"

namespace kz {
namespace {

std::unique_ptr<LabelDocument>& CurrentDocumentSlot() {
    static std::unique_ptr<LabelDocument> document;
    return document;
}

constexpr Rect kDefaultElementRect{0, 0, 1, 1};
constexpr int16_t kDefaultFontNumber = 1;
constexpr int16_t kDefaultFontSize = 9;
// What element 0 keeps as its justification; the editor shows it as "as stored".
constexpr int16_t kDefaultElementJustification = 2;

}  // namespace

LabelElement LabelDocument::NewDefaultElement() {
    LabelElement element;
    element.rect = kDefaultElementRect;
    element.fontNumber = kDefaultFontNumber;
    element.fontName = toolbox::GetFontName(kDefaultFontNumber);
    element.fontSize = kDefaultFontSize;
    element.justification = kDefaultElementJustification;
    element.kind = LabelElementKind::Text;
    return element;
}

void TakeMarginsFromPrintRecord(LabelDocument& document, const PrintRecordFields& record) {
    document.paperRect = record.paper;
    document.pageRect = record.page;
    // Each difference is taken from the outer edge inwards, so a page inside its paper gives
    // positive margins: paper.top -18 and page.top 0 give 18.
    document.topMargin = static_cast<int16_t>(record.page.top - record.paper.top);
    document.bottomMargin = static_cast<int16_t>(record.paper.bottom - record.page.bottom);
    document.leftMargin = static_cast<int16_t>(record.page.left - record.paper.left);
    document.rightMargin = static_cast<int16_t>(record.paper.right - record.page.right);
}

LabelDocument NewLabelDocumentValues() {
    LabelDocument document;
    const PrintRecordFields record = ReadPrintRecord(EnginePrintRecord());
    document.printRecord = EncodePrintRecord(record);
    TakeMarginsFromPrintRecord(document, record);
    return document;
}

LabelDocument* CurrentLabelDocument() {
    return CurrentDocumentSlot().get();
}

bool NewLabelDocument() {
    CurrentDocumentSlot() = std::make_unique<LabelDocument>(NewLabelDocumentValues());
    return true;
}

LabelDocument& EnsureLabelDocument() {
    if (CurrentDocumentSlot() == nullptr) NewLabelDocument();
    return *CurrentDocumentSlot();
}

void DisposeLabelDocument() {
    CurrentDocumentSlot().reset();
}

void RemoveAllLabelElements(LabelDocument& document) {
    document.elements.resize(1);
    document.redrawPending = true;
}

int16_t FittingLabelSize(int usable, int16_t gap, int16_t count) {
    assert(count >= kFewestLabelsInLine);
    // There is one gap fewer than labels, and the division drops the remainder: 7 labels with gaps
    // of 6 in 800 points get (800 - 36) / 7 = 109, which leaves 1 point over.
    return static_cast<int16_t>((usable - gap * (count - 1)) / count);
}

}  // namespace kz
