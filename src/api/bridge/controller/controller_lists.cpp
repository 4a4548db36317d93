// The controller's arrays and structure lists. Elements are numbered from 1, as the engine's
// arrays are; the operations that change an array open a change batch first.
#include "api/bridge/controller/controller_calls.h"
#include "api/bridge/value_exchange.h"
#include "platform/toolbox/memory.h"

namespace kz {

// Arrays ---------------------------------------------------------------------------------------

void FormController::ClearStringArray(const char* name) {
    // Clearing sends the selector that makes a new string array, so SetStringArrayFromList can use
    // this method as its starting step.
    Change(KZEpDialogNewStringArray, name, NoArguments);
}

void FormController::NewLongArray(const char* name) {
    Change(KZEpDialogNewLongArray, name, NoArguments);
}

void FormController::NewRealArray(const char* name) {
    Change(KZEpDialogNewRealArray, name, NoArguments);
}

void FormController::NewTextArray(const char* name) {
    Change(KZEpDialogNewTextArray, name, NoArguments);
}

void FormController::NewPictureArray(const char* name) {
    Change(KZEpDialogNewPictureArray, name, NoArguments);
}

void FormController::SetArrayText(const char* name, int32_t index, const String& text) {
    Change(KZEpDialogSetArrayText, name, [&](DialogCall& call) {
        // number2 carries the element, counted from 1, while the text travels in the name slot.
        // SetArrayTextFromString sends the text through a handle instead.
        call->number2 = index;
        call.PutName(text);
    });
}

void FormController::SetArrayString(const char* name, int32_t index, const uint8_t* text) {
    Change(KZEpDialogSetArrayText, name, [&](DialogCall& call) {
        call->number2 = index;
        // A null text puts nothing into the name slot, so the call goes out as its constructor
        // left that slot. Otherwise the Pascal text is assigned with kLongestBlockName as the
        // limit.
        if (text != nullptr)
            PStringRef(call->name.text, kLongestBlockName).Assign(PStringView::At(text));
    });
}

void FormController::GetArrayText(const char* name, int32_t index, String& text) {
    // The answer is held in a local because the text is read through a pointer into its name slot;
    // the block has to exist until SetPascal is done.
    const EntryParamBlock answer =
        Ask(KZEpDialogGetArrayText, name, [&](DialogCall& call) { call->number2 = index; });
    text.SetPascal(PStringView::At(answer.name.text));
}

void FormController::SetArrayTextFromString(const char* name, int32_t index, const String& text) {
    // Shares SendTextHandle with the simple variables, which pass 0 where this passes the element.
    SendTextHandle(KZEpDialogSetArrayTextHandle, name, index, text);
}

// The engine fills a handle of ours, which goes once its bytes are taken.
void FormController::GetArrayTextThroughHandle(const char* name, int32_t index, String& text) {
    const Handle handle = toolbox::NewHandle(0);
    if (handle == nullptr) {
        // Without memory for the handle the engine is not asked, and the caller's text is emptied
        // so that it doesn't keep an earlier value.
        text.ClearText();
        return;
    }
    // Goes through Change, unlike GetArrayText, so this read opens a change batch as well.
    Change(KZEpDialogGetArrayTextHandle, name, [&](DialogCall& call) {
        call->number2 = index;
        call->reference = Ref32<void>(static_cast<void*>(handle));
    });
    // The handle is dereferenced after the call and not before, since a handle's block may move
    // when it grows. Its size is the length of the text, so a handle still empty gives an empty
    // text.
    text.SetBytes(*handle, 0, toolbox::GetHandleSize(handle), TextEncoding::Mac);
    toolbox::DisposeHandle(handle);
}

void FormController::SetArrayNumber(const char* name, int32_t index, int32_t value) {
    Change(KZEpDialogSetArrayNumber, name, [&](DialogCall& call) {
        call->number2 = index;
        call->number3 = value;
    });
}

int32_t FormController::GetArrayLong(const char* name, int32_t index) {
    // The value comes back in number3, the same place where SetArrayNumber puts it.
    return Ask(KZEpDialogGetArrayLong, name, [&](DialogCall& call) { call->number2 = index; })
        .number3;
}

void FormController::SetArrayReal(const char* name, int32_t index, double value) {
    Change(KZEpDialogSetArrayReal, name, [&](DialogCall& call) {
        call->number2 = index;
        call->real = value;
    });
}

double FormController::GetArrayReal(const char* name, int32_t index) {
    return Ask(KZEpDialogGetArrayReal, name, [&](DialogCall& call) { call->number2 = index; }).real;
}

int32_t FormController::GetArraySize(const char* name) {
    // The size is returned in number2, which in the element calls holds the index.
    return Ask(KZEpDialogArraySize, name, NoArguments).number2;
}

void FormController::DeleteArrayElements(const char* name, int16_t start, int16_t count) {
    // number2 is the first element to go and number3 how many: start 3 with count 2 names elements
    // 3 and 4.
    Change(KZEpDialogArrayDelete, name, [&](DialogCall& call) {
        call->number2 = start;
        call->number3 = count;
    });
}

int32_t FormController::ArrayFindLong(const char* name, int32_t value, int32_t start) {
    // number2 has two roles: it takes the element to start from and brings back the result. The
    // value sought goes into longint, not into number3 as in SetArrayNumber.
    return Ask(KZEpDialogArrayFindLong, name,
               [&](DialogCall& call) {
                   call->number2 = start;
                   call->longint = value;
               })
        .number2;
}

int32_t FormController::ArrayFindReal(const char* name, double value, int32_t start) {
    return Ask(KZEpDialogArrayFindReal, name,
               [&](DialogCall& call) {
                   call->number2 = start;
                   call->real = value;
               })
        .number2;
}

void FormController::FillArrayFromResource(const char* name, FourCharCode type, int16_t id) {
    Change(KZEpDialogFillArrayFromResource, name, [&](DialogCall& call) {
        // The resource type travels as a plain number; EditEngineObjectDialog passes STR# here to
        // fill its tab labels.
        call->number2 = static_cast<int32_t>(type);
        call->number3 = id;
    });
}

void FormController::FillArrayWithTables(const char* name, StructureView view) {
    Change(KZEpDialogFillArrayWithTables, name, [&](DialogCall& call) { call.PutView(view); });
}

void FormController::FillArrayWithFields(const char* name, int16_t table, int32_t option,
                                         StructureView view) {
    Change(KZEpDialogFillArrayWithFields, name, [&](DialogCall& call) {
        call->table = table;
        call->number2 = option;
        call.PutView(view);
    });
}

void FormController::FillArrayFromText(const char* name, Handle text, int32_t kind) {
    Change(KZEpDialogFillArrayFromText, name, [&](DialogCall& call) {
        // The handle is passed on as it is. This method neither copies it nor disposes of it.
        call->reference = Ref32<void>(static_cast<void*>(text));
        call->number2 = kind;
    });
}

void FormController::AppendPictureResources(const char* name, int16_t count, const int16_t* ids) {
    Change(KZEpDialogAppendPictureResources, name, [&](DialogCall& call) {
        call->number2 = count;
        // The engine gets the address of the ids and not a copy, so the caller's array must hold
        // at least count entries and stay in place during the call. The const_cast is there
        // because the reference takes a plain pointer.
        call->reference = Ref32<void>(const_cast<int16_t*>(ids));
    });
}

void FormController::SetStringArrayFromList(const char* name,
                                            const std::vector<const String*>& texts) {
    // Starting from a new array keeps elements of an earlier, longer list from staying behind the
    // new ones.
    ClearStringArray(name);
    for (size_t index = 0; index < texts.size(); ++index) {
        // The vector counts from 0 and the engine from 1, so texts[0] becomes element 1 and three
        // texts fill elements 1 to 3. The pointers are dereferenced unchecked: callers replace a
        // null item beforehand, as ShowFormats does.
        SetArrayText(name, static_cast<int32_t>(index + 1), *texts[index]);
    }
}

void FormController::SetTextArrayFromList(const char* name,
                                          const std::vector<const String*>& texts) {
    NewTextArray(name);
    for (size_t index = 0; index < texts.size(); ++index) {
        // Each text goes through its own handle. If one handle can't be made, SendTextHandle sends
        // nothing for that element and the loop goes on with the next.
        SetArrayTextFromString(name, static_cast<int32_t>(index + 1), *texts[index]);
    }
}

void FormController::SetLongArrayFromList(const char* name, const std::vector<int32_t>& values) {
    NewLongArray(name);
    for (size_t index = 0; index < values.size(); ++index) {
        SetArrayNumber(name, static_cast<int32_t>(index + 1), values[index]);
    }
}

void FormController::SetRealArrayFromList(const char* name, const std::vector<double>& values) {
    NewRealArray(name);
    for (size_t index = 0; index < values.size(); ++index) {
        SetArrayReal(name, static_cast<int32_t>(index + 1), values[index]);
    }
}

// Structure lists --------------------------------------------------------------------------------

namespace {

// The engine's lists live until the dialog disposes of them by name.
bool SameName(const BaseObject* held, const std::string& name) {
    // The cast is unchecked and relies on the list holding Text255 objects, which is what
    // FillFieldList adds. Both names are compared as Windows bytes.
    return static_cast<const Text255*>(held)->ToBytes(TextEncoding::Windows) == name;
}

}  // namespace

bool FormController::FillFieldList(const char* name, const FieldListOptions& options) {
    // Cut to the same length as PutObject cuts the name in the call. A name of 85 characters is
    // remembered by its first 80, so a later call with that name still finds its list.
    const std::string wanted =
        name != nullptr ? std::string(name).substr(0, kLongestBlockAlpha) : "";
    for (BaseObject* held : structureLists_) {
        if (!SameName(held, wanted)) continue;
        // The engine's old list is disposed of before one of the same name is built below.
        Ask(KZEpDialogDisposeList, wanted.c_str(), NoArguments);
        // Destroys the remembered name too, so held is invalid from here on. The break has to
        // follow at once, both for that reason and because the loop walks the list just changed.
        structureLists_.RemoveObject(held, RemovedObjects::Destroy);
        break;
    }
    Change(KZEpDialogBuildStructureList, name, [&](DialogCall& call) {
        call->table = options.table;
        call->field = options.option;
        call->flag1 = options.flagA;
        call->flag2 = options.flagB;
        // Only the filter's address is sent, so the array must stay in place while the engine
        // reads it; a static table such as kFieldListFilter does.
        call->number2 = BridgeCall::AddressValue(options.typeFilter);
        call->number3 = options.expand;
        call.PutView(options.view);
    });
    // Remembers the name so that the next call for it can dispose of the list first. The new
    // object belongs to structureLists_ from AddLast on.
    auto* kept = new Text255;
    kept->SetCText(wanted.c_str(), TextEncoding::Windows);
    structureLists_.AddLast(kept);
    return true;
}

void FormController::SelectListField(const char* name, int16_t table, int16_t field, int32_t item,
                                     StructureView view) {
    Change(KZEpDialogSelectListField, name, [&](DialogCall& call) {
        call->table = table;
        call->field = field;
        call.PutReferenceNumber(item);
        call.PutView(view);
    });
}

ListSelection FormController::GetListSelection(const char* name, StructureView view) {
    // Ask opens no change batch, so redrawing is suspended by hand before the question, as in
    // GetTime.
    SuspendRedraw();
    const EntryParamBlock answer =
        Ask(KZEpDialogGetListSelection, name, [&](DialogCall& call) { call.PutView(view); });
    // The reference is read as a number here, not as a pointer, matching the item that
    // SelectListField sends with PutReferenceNumber.
    return {answer.table, answer.field, answer.reference.Value()};
}

}  // namespace kz
