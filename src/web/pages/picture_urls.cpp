/*
 * Answers picture URLs and passes clicks on image maps to plug-in areas. ServePictureUrl takes the
 * URL apart with NextUrlSegment and picks a source by the word that it finds in the segment.
 * Resources, library pictures and the menu file need no context; form, field and variable pictures
 * first go through AuthenticatedContext, and the last two are read inside a ProcessSwitcher. Apart
 * from the menu file, all end in SendPictureReply, which converts pictures to GIF and writes to
 * the connection. Who owns a handle differs by source, and each must stay valid until that reply
 * is sent. The formatters near the end build the names that the parsers here take apart.
 */
#include "web/pages/picture_urls.h"

#include <algorithm>

#include "api/plugin_areas.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/menu_bars.h"
#include "db/files/structure.h"
#include "editors/users/process_user.h"
#include "forms/drawing/active_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/form_window.h"
#include "forms/runtime/windows/form_window.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/standard_types.h"
#include "shell/processes/process_record.h"
#include "shell/processes/switched_globals.h"
#include "shell/resources/res_file.h"
#include "ui/toolkit/pictures/picture_library.h"
#include "web/gif/gif_writer.h"
#include "web/http/http_text.h"
#include "web/http/reply_text.h"
#include "web/server/replies.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"

namespace kz {
namespace {

constexpr FourCharCode kGifKind = "GIF "_code;
constexpr FourCharCode kJpegKind = "JPEG"_code;
// The event that tells a plug-in area of a click on its image map.
constexpr int16_t kMapClickEvent = 131;

// Decimal digits of the segment, the others skipped.
int32_t DigitsOf(std::string_view segment) {
    // The sum is held in 64 bits and capped at each digit, so a long run of digits ends at
    // INT32_MAX instead of overflowing. "a1b2" gives 12, and a segment without digits gives 0.
    int64_t value = 0;
    for (const char character : segment) {
        if (character >= '0' && character <= '9')
            value = std::min<int64_t>(value * 10 + (character - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(value);
}

// Finds the word anywhere in the segment and in either case, so a segment that contains two of the
// words is served by whichever test comes first.
bool Has(std::string_view segment, std::string_view word) {
    return FindNoCase(segment, word) != std::string_view::npos;
}

// The context that the request may read pictures of: one that lives and has accepted the
// browser's credentials. Null otherwise.
int32_t AuthenticatedContext() {
    const WebConnection& web = CurrentWeb();
    // Context numbers start at 1, which leaves 0 free to mean that there is no context to show.
    if (web.noContextMode || web.contextNumber < 1) return 0;
    const WebConnection* context = FindContextWeb(web.contextNumber);
    // A context that is still starting, is waiting for or still requires authentication, or has
    // stopped counts as none.
    if (context == nullptr || context->startupWait != 0 || context->authenticateWait != 0 ||
        context->authRequired != 0 || context->contextStopped)
        return 0;
    return web.contextNumber;
}

// Sends a resource, or an empty reply when it is missing.
ResultCode SendResourcePicture(Handle picture) {
    return SendPictureReply(picture, Cacheable::No, kPictureType);
}

ResultCode SendMenuFile() {
    WebConnection& web = CurrentWeb();
    ResultOr<ByteVector> file = host::ReadWholeFile(host::ProgramFolder() + "/menu.gif");
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 200 OK");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Content-type: image/gif");
    // A file that cannot be read still gets the header, but with no length line and no body.
    if (file.Ok()) AppendLine(web.reply, "Content-Length: " + std::to_string(file.value.size()));
    AppendLine(web.reply, "");
    if (file.Ok()) web.reply.insert(web.reply.end(), file.value.begin(), file.value.end());
    web.replySent = true;
    return SendInPieces(web.reply);
}

// The picture of the object with that web number in the context's form.
ResultCode SendLayoutPicture(int32_t context, int32_t number) {
    Handle picture = nullptr;
    int16_t libraryPicture = 0;
    // A missing process, form state, live window or matching object leaves the picture null, and
    // the reply is then sent empty.
    if (const ProcessRecord* record = FindLiveProcess(context)) {
        const FormProcessState* forms = record->forms.IfMade();
        const FormWindow* window = forms != nullptr && IsLiveFormWindow(forms->currentFormWindow)
                                       ? forms->currentFormWindow
                                       : nullptr;
        for (Handle object = window != nullptr ? window->pageObjects : nullptr;
             object != nullptr && picture == nullptr; object = ObjectOf(object).next) {
            // The kind is tested first because only picture kinds may be read as a PictureObject.
            if (!IsPictureKind(ObjectOf(object).kind)) continue;
            const PictureObject& shown = ObjectAs<PictureObject>(object);
            if (shown.webPictureNumber != number) continue;
            if (shown.kind == FormObjectKind::LibraryPicture) {
                picture = AcquireCachedPicture(shown.pictureNumber, shown.pictureName);
                // Remembered only when the picture was really acquired, so that the release below
                // matches one acquisition.
                if (picture != nullptr) libraryPicture = shown.pictureNumber;
            } else {
                picture = shown.picture;
            }
            // The first object with the number decides, even if it has no picture.
            break;
        }
    }
    const ResultCode sent = SendPictureReply(picture, Cacheable::No, kPictureType);
    // Released only after the reply, which reads the picture's data. A picture that belongs to the
    // form object itself is not released.
    if (libraryPicture != 0) ReleaseCachedPicture(libraryPicture);
    return sent;
}

// "KZField-table-field" with an optional "*record"; a "." may stand for the first "-". Only a
// picture field that the context's user may read, of a record that exists.
Handle FieldPicture(int32_t context, std::string_view segment, RecordPtr& temporary) {
    // In "KZField-3-5*12", the text after the word and its sign is "3-5*12": table 3 up to the
    // dash, field 5 up to the star, record 12 after it. Without a star, the find gives npos and
    // the field takes all the rest.
    size_t at = FindNoCase(segment, "KZField");
    if (at == std::string_view::npos) return nullptr;
    std::string_view rest = segment.substr(at + 7);
    if (rest.empty() || (rest.front() != '-' && rest.front() != '.')) return nullptr;
    rest.remove_prefix(1);
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return nullptr;
    const int32_t table = LeadingNumber(rest.substr(0, dash));
    rest.remove_prefix(dash + 1);
    const size_t star = rest.find('*');
    const int32_t field = LeadingNumber(rest.substr(0, star));
    const bool withRecord = star != std::string_view::npos;
    const int32_t recordNumber = withRecord ? LeadingNumber(rest.substr(star + 1)) : 0;

    // Lasts until the function returns, so the form, the access check and the record below are the
    // context's, and the caller sends the reply after the switch has ended.
    ProcessSwitcher borrowed(context);
    TableNumber shownTable = static_cast<TableNumber>(table);
    // Table 0 stands for the table of the context's current form.
    if (table == 0) {
        const FormProcessState* forms = CurrentProcess->forms.IfMade();
        if (forms == nullptr || !IsLiveFormWindow(forms->currentFormWindow)) return nullptr;
        shownTable = forms->currentFormWindow->tableNumber;
    }
    if (!IsTableNumber(shownTable)) return nullptr;
    const FieldDescriptor* descriptor = FindField(shownTable, field);
    if (descriptor == nullptr || descriptor->type != FieldType::Picture) return nullptr;
    // The load access of the table is checked before any record is touched, for a numbered record
    // as well as for the current one.
    if (!ProcessUserInGroup(TableRowOf(shownTable).access.load, context)) return nullptr;
    if (withRecord) {
        if (recordNumber < 0) return nullptr;
        ResultOr<RecordPtr> read = ReadRecordQuietly(recordNumber, shownTable);
        if (!read.Ok() || read.value == nullptr) return nullptr;
        // The returned handle belongs to the record, so the record moves to the caller, who must
        // keep it until the picture is sent.
        temporary = std::move(read.value);
        return GetRecordFieldHandle(*temporary, static_cast<FieldNumber>(field));
    }
    // Without a record number, the picture comes from the record that the context has loaded, and
    // `temporary` stays empty.
    const TableState& state = TableStateOf(shownTable);
    if (!state.IsLoaded()) return nullptr;
    return GetRecordFieldHandle(*state.record, static_cast<FieldNumber>(field));
}

// The variable that a segment names: "KZVar-name" interprocess, "KZVar.name" of the process.
struct NamedVariable {
    PString31 name;
    bool interprocess = false;
};

// The sign after the word gives the scope: "KZVar-total" is the interprocess variable "total", and
// "KZVar.total" is the one of the process. Any other character there, or none, yields no variable.
std::optional<NamedVariable> VariableOfSegment(std::string_view segment) {
    const size_t at = FindNoCase(segment, "KZvar");
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = segment.substr(at + 5);
    if (rest.empty() || (rest.front() != '-' && rest.front() != '.')) return std::nullopt;
    return NamedVariable{PString31(rest.substr(1)), rest.front() == '-'};
}

// The active object of the context's form that shows the variable, or null. Run in the context.
Handle ObjectOfVariable(const NamedVariable& variable) {
    const FormWindow* window = RunningFormWindow();
    if (window == nullptr) return nullptr;
    for (Handle object = window->pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).kind != FormObjectKind::Active) continue;
        const ActiveObject& active = ObjectAs<ActiveObject>(object);
        // The scope is compared as well as the name, since both scopes may have a variable of the
        // same name.
        if ((active.interprocess != 0) == variable.interprocess &&
            active.variableName == variable.name.View())
            return object;
    }
    return nullptr;
}

// Looks only at the first object that shows the variable; if that is not a plug-in area, the
// answer is null.
Handle PluginAreaObject(const NamedVariable& variable) {
    const Handle object = ObjectOfVariable(variable);
    if (object == nullptr || ObjectAs<ActiveObject>(object).objectType != active_type::kPluginArea)
        return nullptr;
    return object;
}

// How a plug-in area hands out its picture at event 129: a picture, or bytes already in a form
// that browsers show.
constexpr int16_t kAreaPictureEvent = 129;
constexpr int16_t kAreaReleaseEvent = 130;
// The order is part of the exchange with the area, which answers with an index: 0 for a picture, 1
// for GIF, 2 for JPEG.
constexpr FourCharCode kAreaPictureKinds[] = {kPictureType, kGifKind, kJpegKind};

// Owns its bytes and frees them when it goes. The default value, without bytes, stands for nothing
// to show.
struct AreaPicture {
    OwnedHandle bytes;
    FourCharCode kind = kPictureType;
};

// A copy of what the area hands out; the area gets its own back at once. A picture keeps its own
// frame: framed by the area's rectangle, a picture drawn larger than the area would lose its edges.
AreaPicture PluginAreaPicture(Handle object) {
    // Request and answer both travel through the shared CurrentAreaEvent. The area answers in its
    // fields: `message` holds the address of the data, `when` its length in bytes and `modifiers`
    // the index of its kind.
    CurrentAreaEvent = AreaEvent{.what = kAreaPictureEvent};
    DispatchPluginAreaEvent(object, AreaEventKind::Current);
    // Saved at once, because the shared event may be overwritten before the release event is sent.
    const AreaEvent answer = CurrentAreaEvent;
    AreaPicture picture;
    const auto* data = static_cast<const uint8_t*>(Ref32<void>::FromValue(answer.message).Get());
    // The index comes from the plug-in, so it is checked against the table before it is used.
    const bool known =
        answer.modifiers >= 0 && answer.modifiers < int16_t(std::size(kAreaPictureKinds));
    if (data != nullptr && answer.when > 0 && known) {
        picture.kind = kAreaPictureKinds[answer.modifiers];
        picture.bytes.reset(NewHandleFrom(ByteSpan(data, size_t(answer.when))));
    }
    // The release event hands the area its own answer back, with only `what` changed. It is sent
    // even when the answer was not usable, and only after the bytes have been copied.
    CurrentAreaEvent = answer;
    CurrentAreaEvent.what = kAreaReleaseEvent;
    DispatchPluginAreaEvent(object, AreaEventKind::Current);
    return picture;
}

// The picture of a variable of the context, "KZVar-name" or "KZVar.name": its value when it holds
// a picture, or what the plug-in area that shows it draws. Null with nothing to show.
AreaPicture VariablePicture(int32_t context, std::string_view segment) {
    const std::optional<NamedVariable> variable = VariableOfSegment(segment);
    if (!variable) return {};
    const PString31& name = variable->name;
    ProcessSwitcher borrowed(context);
    const ValueCell& value =
        variable->interprocess ? GetVariableValue(name) : GetProcessVariableValue(name);
    if (value.type == ValueType::Picture) {
        // The result frees its handle, so it gets a copy; the variable keeps its own. A picture
        // variable without a picture gives an empty result and does not go on to look for an area.
        const Handle picture = Handle(value.block.handle);
        return {OwnedHandle(picture != nullptr ? toolbox::CopyHandle(picture) : nullptr),
                kPictureType};
    }
    const Handle area = PluginAreaObject(*variable);
    return area != nullptr ? PluginAreaPicture(area) : AreaPicture{};
}

}  // namespace

// Skips at most one slash, then stops on the next one. For "/KZimg/KZmbarpict/12" from 0, the
// calls give "KZimg", "KZmbarpict" and "12", leaving the position at 6, 17 and 20. Two slashes in
// a row give an empty segment, and so does the end of the URL.
std::string NextUrlSegment(std::string_view url, size_t& position) {
    if (position < url.size() && url[position] == '/') ++position;
    position = std::min(position, url.size());
    const size_t end = std::min(url.find('/', position), url.size());
    std::string segment(url.substr(position, end - position));
    position = end;
    return segment;
}

std::string_view RestOfUrl(std::string_view url, size_t position) {
    // The position is capped because substr throws when it starts beyond the end. The view shares
    // the caller's text.
    return url.substr(std::min(position, url.size()));
}

// Writes the form that FieldPicture reads, without a record number: table 3 and field 5 give
// "KZField-3-5".
std::string FormatFieldInputName(int table, int field) {
    return "KZField-" + std::to_string(table) + "-" + std::to_string(field);
}

std::string FormatVariableInputName(PStringView name, bool interprocess, NamePrefix prefix) {
    if (prefix == NamePrefix::Without) return std::string(name);
    // The two signs must stay the ones that VariableOfSegment tells the scopes apart by.
    return (interprocess ? "KZVar-" : "KZVar.") + std::string(name);
}

// Gives numbers from 1 to INT32_MAX and then starts again at 1. Zero is never returned, since it
// marks the counter as not yet started.
int32_t NextUniqueNumber() {
    static int32_t last = 0;
    if (last == 0) {
        // The sum is made in 64 bits so that it cannot overflow, and its absolute value is taken
        // because the random part can be negative. The remainder may still be 0, which the last
        // test turns into 1.
        const int64_t start = static_cast<int64_t>(toolbox::TickCount()) + toolbox::Random();
        last = static_cast<int32_t>(std::abs(start) % INT32_MAX);
    } else {
        last = last == INT32_MAX ? 1 : last + 1;
    }
    if (last == 0) last = 1;
    return last;
}

// Sends a whole reply, header and bytes, and leaves `data` to the caller. A null handle or a
// failed conversion still gets a 200 reply, with a length of 0.
ResultCode SendPictureReply(Handle data, Cacheable cacheable, FourCharCode kind) {
    WebConnection& web = CurrentWeb();
    // Declared outside the branch because `bytes` only points into it and is read again when the
    // body is sent.
    OwnedHandle converted;
    ByteSpan bytes;
    if (data != nullptr && kind == kPictureType) {
        converted.reset(GifWriter(data));
        if (converted) bytes = HandleBytes(converted.get());
    } else if (data != nullptr) {
        bytes = HandleBytes(data);
    }
    const std::string now = FormatHttpDateOffset(DateOffset::None, web.contextTimeout);
    web.reply.clear();
    AppendLine(web.reply, "HTTP/1.0 200 OK");
    AppendLine(web.reply, FormatServerHeader());
    AppendLine(web.reply, "Date: " + now);
    AppendLine(web.reply, "Last-Modified: " + now);
    if (cacheable == Cacheable::Yes) {
        const std::string expires = FormatHttpDateOffset(DateOffset::OneDay, web.contextTimeout);
        if (!expires.empty()) AppendLine(web.reply, "Expires: " + expires);
    }
    // Anything but JPEG is announced as GIF, which also fits a picture, since it was converted
    // above.
    AppendLine(web.reply,
               kind == kJpegKind ? "Content-type: image/jpeg" : "Content-type: image/gif");
    AppendLine(web.reply, "Content-Length: " + std::to_string(bytes.size()));
    AppendLine(web.reply, "");
    SendBytes(web.reply);
    // The bytes are sent as they are: a picture is not text to map.
    SendInPieces(bytes);
    // Both sends leave their outcome in ioStatus, and the reply counts as sent only if that shows
    // no error.
    if (web.ioStatus == 0) web.replySent = true;
    return web.ioStatus;
}

ResultCode ServePictureUrl(std::string_view url, size_t position) {
    std::string segment = NextUrlSegment(url, position);
    // The server may hand over the whole URL, command and all.
    if (EqualNoCase(segment, "KZImg")) segment = NextUrlSegment(url, position);
    if (segment.empty()) return kNoPictureSegment;
    const auto number = [&] {
        // Works on a copy of the position, so reading the number does not move on in the URL.
        size_t next = position;
        return DigitsOf(NextUrlSegment(url, next));
    };
    // Resource numbers are 16 bits wide, so a larger number is held at 32767 instead of wrapping
    // to a negative one.
    const auto resourceId = [&] { return static_cast<ResourceId>(std::clamp(number(), 0, 32767)); };
    if (Has(segment, "kzres"))
        return SendResourcePicture(ResFileGetResource(kPictureType, resourceId()));
    if (Has(segment, "KZtrueres"))
        return SendResourcePicture(toolbox::GetResource(kPictureType, resourceId()));
    if (Has(segment, "KZmbarpict"))
        return SendResourcePicture(ResFileGetResource(kMenuBarPictureType, resourceId()));
    if (Has(segment, "KZmenupict")) return SendMenuFile();
    if (Has(segment, "KZstatic")) {
        size_t next = position;
        const std::string ids = NextUrlSegment(url, next);
        const auto id = static_cast<int16_t>(std::clamp(LeadingNumber(ids), 0, 32767));
        // Number 0, which is also what a negative one is clamped to, asks the library for nothing
        // and gets an empty reply.
        const Handle picture = id > 0 ? AcquireCachedPicture(id, {}) : nullptr;
        const ResultCode sent = SendPictureReply(picture, Cacheable::No, kPictureType);
        if (picture != nullptr) ReleaseCachedPicture(id);
        return sent;
    }

    // What follows shows the state of a context: only to the browser that it belongs to.
    const int32_t context = AuthenticatedContext();
    if (Has(segment, "KZlayout")) {
        // A browser without an accepted context gets the same empty reply as for a picture that
        // does not exist.
        if (context == 0) return SendPictureReply(nullptr, Cacheable::No, kPictureType);
        return SendLayoutPicture(context, number());
    }
    if (Has(segment, "KZfield")) {
        // Holds the record that FieldPicture may read, and must outlive the reply, which uses a
        // handle inside that record.
        RecordPtr temporary;
        const Handle picture = context != 0 ? FieldPicture(context, segment, temporary) : nullptr;
        return SendPictureReply(picture, Cacheable::Yes, kPictureType);
    }
    // Any other segment is tried as a variable; one that names none ends in an empty reply. The
    // local owns the copied bytes until they are sent.
    const AreaPicture picture = context != 0 ? VariablePicture(context, segment) : AreaPicture{};
    return SendPictureReply(picture.bytes.get(), Cacheable::Yes, picture.kind);
}

// Returns 0 whether or not an area took the click, and sends no reply itself.
ResultCode HandleMapClick(std::string_view url, size_t position, int32_t clickH, int32_t clickV) {
    const int32_t context = AuthenticatedContext();
    const std::optional<NamedVariable> variable = VariableOfSegment(NextUrlSegment(url, position));
    if (context == 0 || !variable) return 0;
    ProcessSwitcher borrowed(context);
    // Only a plug-in area takes a click on its map; anything else does nothing with it.
    const Handle object = PluginAreaObject(*variable);
    if (object == nullptr) return 0;
    CurrentAreaEvent =
        AreaEvent{.what = kMapClickEvent,
                  .message = static_cast<int32_t>(toolbox::TickCount()),
                  .where = Point{static_cast<int16_t>(clickV), static_cast<int16_t>(clickH)}};
    DispatchPluginAreaEvent(object, AreaEventKind::Current);
    return 0;
}

}  // namespace kz
