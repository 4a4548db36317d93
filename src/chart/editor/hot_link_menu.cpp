// The editor's menu of links: field references in texts and new objects that show a field, the
// display of references, and the hot links that the document publishes and follows. Each item
// first makes the pending undo final. What fails is told to the user here; the handler's answer
// goes nowhere else.
#include <array>

#include "chart/editor/link_menu.h"

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/command_operations.h"
#include "chart/dialogs/hot_link_dialogs.h"
#include "chart/document/clipboard.h"
#include "chart/document/documents.h"
#include "chart/document/field_references.h"
#include "chart/document/insertion.h"
#include "chart/document/menu_state.h"
#include "chart/document/publications.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/edit/arrange.h"
#include "chart/engine/engine_calls.h"
#include "chart/objects/objects.h"
#include "chart/support/chart_dialogs.h"
#include "chart/text/reference_display.h"
#include "chart/text/text_references.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

// The values are the item numbers that HotLinkMenuCommand receives and casts to this type. They
// are not contiguous: 5 and 7 have no enumerator, so those numbers match no case and end in
// kNoError with nothing done but the commit of the undo.
enum class LinkMenuItem : int16_t {
    Field = 1,
    ReferenceFormat = 2,
    SelectionToReference = 3,
    DissolveLinks = 4,
    ShowValues = 6,
    Subscribe = 8,
    Publish = 9,
    RemoveFollowers = 10,
    Withdraw = 11,
    AddToPublication = 12,
};

// The package's notes of a name already published and of a link that would feed itself.
constexpr int16_t kNameInUseNote = 1;
constexpr int16_t kChainRefusedNote = 2;

// The format text that boolean fields show through ('STR ' of the package).
constexpr int16_t kBooleanFormatResource = 14500;
// Type numbers as ChartEpGetFieldType reports them. A type 3 field becomes a picture object and is
// refused in a text, type 30 is refused on both ways, and type 6 goes into a text with a format of
// its own. The remaining types become plain text references.
constexpr int32_t kPictureFieldType = 3;
constexpr int32_t kBlobFieldType = 30;
constexpr int32_t kBooleanFieldType = 6;
// A field picture that cannot be had shows as a square of 72 points from the page's origin.
constexpr DocumentRect kNoPictureSquare{72 * kUnitsPerPoint, 0, 0, 72 * kUnitsPerPoint};

// Subscribing offers both kinds, while PublishSelection makes links of the picture kind only.
constexpr std::array<FourCharCode, 2> kFollowedKinds{kPictureLinkKind, kTextLinkKind};

// The selected objects; null when nothing is selected.
ChartObjectList* SelectedObjects(ChartDocument& document) {
    // The list is the selection group's own, so the pointer holds only as long as that group does.
    // A group without members gives an empty list and not null, which is why the publishing
    // commands also test Empty().
    if (document.selectionGroup == nullptr) return nullptr;
    return &document.selectionGroup->As<GroupContent>().members;
}

FieldReference ReferenceToField(int16_t table, int16_t field, int32_t type) {
    FieldReference reference = NewFieldReference(table, field, 0, 0);
    // The other types keep whatever format NewFieldReference gave them.
    if (type == kBooleanFieldType)
        SetRefFormat(reference, GetPackageString(kBooleanFormatResource));
    return reference;
}

// A picture object showing the field's picture, which follows the field from then on.
ChartObject* FieldPictureObject(ChartDocument& document, int16_t table, int16_t field) {
    Handle value = nullptr;
    OwnedHandle picture;
    DocumentRect bounds = kNoPictureSquare;
    // The field's own picture is used only when the call succeeds, the handle is not null and the
    // stripped copy has a frame that is not empty. Otherwise the picture stays empty and the
    // bounds stay the 72-point square; the object is still made and linked.
    if (ChartEpGetFieldHandle(table, field, value) == kNoError && value != nullptr) {
        ResultOr<ByteVector> bare = CopyPictureWithoutTrailer(HandleBytes(value));
        if (bare.Ok() && !PictureFrame(bare.value).IsEmpty()) {
            const Rect frame = PictureFrame(bare.value);
            // Heights grow upward in document units, so the frame's height becomes the top edge
            // above a bottom of 0. A frame from 10 to 110 down and from 20 to 220 across gives a
            // top of 100 points and a right edge of 200.
            bounds = {(frame.bottom - frame.top) * kUnitsPerPoint, 0, 0,
                      (frame.right - frame.left) * kUnitsPerPoint};
            picture.reset(NewHandleFrom(bare.value));
        }
    }
    ChartObject* object = NewPictureObject(document, std::move(picture), bounds);
    if (object != nullptr) SetPictureLink(*object, table, field);
    return object;
}

// A text object whose whole text is the reference.
ChartObject* FieldTextObject(ChartDocument& document, FieldReference reference) {
    // The text is built first because the object is made from it and the reference must cover
    // exactly its length.
    const std::string shown = DisplayedReference(document, reference);
    ChartObject* object = MakeTextBlock(document, shown);
    if (object == nullptr) return nullptr;
    // Positions in a text count from 1: if the field shows as "Smith", the reference starts at 1
    // and has length 5.
    reference.start = 1;
    reference.length = static_cast<int16_t>(shown.size());
    object->As<TextContent>().references.push_back(std::move(reference));
    return object;
}

}  // namespace

ResultCode InsertFieldReference(ChartDocument& document, int16_t table, int16_t field) {
    if (document.editObject == nullptr) return kNoTextEdited;
    int32_t type = 0;
    if (const ResultCode code = ChartEpGetFieldType(table, field, type); code != kNoError) {
        return code;
    }
    // Refused before a reference is built, so the text and the document's modified state stay as
    // they were.
    if (type == kPictureFieldType || type == kBlobFieldType) return kNotAPictureField;
    FieldReference reference = ReferenceToField(table, field, type);
    // Taken into a variable of its own because the reference is moved away in the call that also
    // needs this text.
    const std::string shown = DisplayedReference(document, reference);
    if (InsertReference(document, std::move(reference), shown, *document.editObject) ==
        TextChange::Refused) {
        return kTextTooLong;
    }
    MarkModified(document);
    return kNoError;
}

ResultCode NewFieldObject(ChartDocument& document, int16_t table, int16_t field,
                          ChartObject*& made) {
    // Cleared first, so the caller finds null after every failure below.
    made = nullptr;
    int32_t type = 0;
    if (const ResultCode code = ChartEpGetFieldType(table, field, type); code != kNoError) {
        return code;
    }
    if (type == kBlobFieldType) return kBadField;
    // Both makers return null when they get no object, and that is reported as kMemoryFull. A
    // picture that cannot be fetched is no such failure, as FieldPictureObject then falls back to
    // its square.
    ChartObject* object = type == kPictureFieldType
                              ? FieldPictureObject(document, table, field)
                              : FieldTextObject(document, ReferenceToField(table, field, type));
    if (object == nullptr) return kMemoryFull;
    if (const ResultCode code = InsertObject(document, InsertOptions{}, object); code != kNoError) {
        return code;
    }
    // Reached only after InsertObject succeeded; a failed insertion neither marks the document
    // here nor changes its last action.
    MarkModified(document);
    document.lastAction = static_cast<uint16_t>(DocumentAction::Pasted);
    made = object;
    return kNoError;
}

namespace {

ResultCode ChooseFieldFor(ChartDocument& document) {
    // While a text is edited the dialog is asked for fields that a text can show; otherwise
    // pictures are offered too, since NewFieldObject can make an object for them.
    const FieldTypes types =
        document.editObject != nullptr ? FieldTypes::ForText : FieldTypes::WithPictures;
    const ResultOr<FieldChoice> chosen = RunChooseFieldDialog(document, types);
    if (!chosen.Ok()) return chosen.code;
    if (document.editObject != nullptr) {
        return InsertFieldReference(document, chosen.value.table, chosen.value.field);
    }
    ChartObject* made = nullptr;
    return NewFieldObject(document, chosen.value.table, chosen.value.field, made);
}

ResultCode FormatSelectedReferences(ChartDocument& document) {
    // This needs a selection group even while a text is edited; without one the command ends
    // before the dialog opens.
    ChartObjectList* selected = SelectedObjects(document);
    if (selected == nullptr) return kNothingSelected;
    const CommonFormat common = CommonReferenceFormat(*selected);
    const ResultOr<ReferenceFormat> format = RunFieldFormatDialog(document, common.text);
    if (!format.Ok()) return format.code;
    // With a text being edited, only the references in its text selection change; otherwise those
    // in all selected objects do.
    const bool changed = document.editObject != nullptr
                             ? SetReferenceFormat(document, *document.editObject,
                                                  ReferenceScope::Selection, format.value)
                             : FormatReferencesInList(document, *selected, format.value);
    // Choosing a format that changes nothing still counts as success, but the document is not
    // marked as modified. The bounds are updated because a reference shown differently can change
    // the size of its text.
    if (changed) {
        MarkModified(document);
        UpdateSelectionBounds(document);
    }
    return kNoError;
}

void ToggleShownValues(ChartDocument& document) {
    // Any nonzero value counts as on, and the result is always 0 or 1. The switch belongs to the
    // document's settings, so the whole object list is treated below and not just the selection.
    document.settings.showValues = document.settings.showValues != 0 ? 0 : 1;
    DropImageCaches(document.objectList);
    MarkModified(document);
    // The document has been marked already, because the setting itself changed even when no
    // reference did. Only the selection's bounds depend on whether a shown text changed.
    if (ShowReferencesInList(document, document.objectList)) UpdateSelectionBounds(document);
    RedrawView(document);
    document.menusDirty = 1;
}

ResultCode SubscribeChosen(ChartDocument& document) {
    HotLinkRecord link;
    // Whatever the chooser returns besides kNoError is passed on as kCancelled, without a message.
    if (ChartEpChooseHotLinkOfKinds(kFollowedKinds, link) != kNoError) return kCancelled;
    ChartObject* made = nullptr;
    const ResultCode code = SubscribeToLink(document, link, made);
    if (code != kNoError) ShowChartError(&document, code);
    return code;
}

ResultCode PublishSelection(ChartDocument& document) {
    const ChartObjectList* selected = SelectedObjects(document);
    // Tested before the dialog, so that nobody is asked for a name when there is nothing to
    // publish.
    if (selected == nullptr || selected->Empty()) return kNothingSelected;
    const ResultOr<std::string> name = RunHotLinkPublishDialog(document);
    if (!name.Ok()) return name.code;
    const ResultCode code =
        PublishNew(document, MakeHotLinkRecord(kPictureLinkKind, name.value), *selected);
    // Only the name conflict gets a note here; other failures are just returned. The view is
    // redrawn on success alone.
    if (code == kLinkNameInUse) ChartAlertString(&document, kNoteAlert, kNameInUseNote);
    if (code == kNoError) RedrawView(document);
    return code;
}

ResultCode RemoveFollowersOfChosen(ChartDocument& document) {
    const ResultOr<HotLinkRecord> link = ChooseSubscribedLink(document);
    if (!link.Ok()) return link.code;
    // Removal goes by the link's name, not by the selection, so objects that are not selected can
    // go too.
    RemoveLinkedObjects(document, link.value.Name());
    return kNoError;
}

ResultCode WithdrawChosen(ChartDocument& document) {
    const ResultOr<HotLinkRecord> link = ChooseDocumentLink(document, LinkChoice::Withdraw);
    if (!link.Ok()) return link.code;
    return CancelPublication(document, link.value);
}

ResultCode AddSelectionToChosen(ChartDocument& document) {
    // The list fetched here is used again after the dialog has closed, so the selection group has
    // to outlast that dialog.
    const ChartObjectList* selected = SelectedObjects(document);
    if (selected == nullptr || selected->Empty()) return kNothingSelected;
    const ResultOr<HotLinkRecord> link = ChooseDocumentLink(document, LinkChoice::AddTo);
    if (!link.Ok()) return link.code;
    const ResultCode code = AddToPublication(document, *selected, link.value);
    if (code == kLinkChainRefused) ChartAlertString(&document, kNoteAlert, kChainRefusedNote);
    return code;
}

}  // namespace

ResultCode HotLinkMenuCommand(ChartDocument& document, int16_t item) {
    // Done before the item is looked at, so the earlier step is final even if the user cancels the
    // dialog that follows.
    CommitUndo(document);
    switch (static_cast<LinkMenuItem>(item)) {
        case LinkMenuItem::Field: return ChooseFieldFor(document);
        case LinkMenuItem::ReferenceFormat: return FormatSelectedReferences(document);
        case LinkMenuItem::SelectionToReference:
            // False means that no reference came of the selection; the caller learns it as
            // kNothingToChange.
            return InsertReferenceFromSelection(document) ? kNoError : kNothingToChange;
        case LinkMenuItem::DissolveLinks:
            DissolveSelectionLinks(document);
            UpdateMenus(document);
            return kNoError;
        case LinkMenuItem::ShowValues: ToggleShownValues(document); return kNoError;
        case LinkMenuItem::Subscribe: return SubscribeChosen(document);
        case LinkMenuItem::Publish: return PublishSelection(document);
        case LinkMenuItem::RemoveFollowers: return RemoveFollowersOfChosen(document);
        case LinkMenuItem::Withdraw: return WithdrawChosen(document);
        case LinkMenuItem::AddToPublication: return AddSelectionToChosen(document);
    }
    // Reached by item numbers that match no case; they are no error.
    return kNoError;
}

}  // namespace kz::chart
