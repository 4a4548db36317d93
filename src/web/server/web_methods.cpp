/*
 * Runs the structure's methods for a request that has no context, and turns a post's body into
 * process variables for them. RunWebConnection, RunActionMethod and ServeWithoutContextPost
 * authenticate first, which makes the user current; the later checks of a method's access group
 * depend on that. The running connection, reached through CurrentWeb, carries the request's bytes,
 * the refusal flag and the read error between the steps. A post is read, parsed, decoded and then
 * assigned, in that order, before its method runs. A refused browser is not an error code here:
 * the functions return 0 and leave `authRequired` set.
 */
#include "web/server/web_methods.h"

#include <algorithm>

#include "db/files/user_records.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "editors/users/login.h"
#include "foundation/resources.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "web/http/http_text.h"
#include "web/http/request.h"
#include "web/http/web_text.h"
#include "web/net/net_components.h"
#include "web/server/replies.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_server.h"
#include "web/server/web_settings.h"
#include "web/web_texts.h"

namespace kz {
namespace {

constexpr int32_t kReadAreaSize = 4096;
constexpr size_t kMostBoundary = 255;
constexpr int16_t kSyntaxErrorList = 29;
constexpr int16_t kActionErrorList = 90;
// The parameters that a web connection's methods receive, in order.
enum WebParameter : size_t {
    // These values index the vector that BuildWebParameters fills, so its order of pushes has to
    // match them.
    kUrlParameter,
    kHeaderParameter,
    kClientAddressParameter,
    kServerAddressParameter,
    kUserNameParameter,
    kPasswordParameter,
    kWebParameterCount,
};

std::string_view HeaderOf(const WebConnection& web) {
    return {reinterpret_cast<const char*>(web.request.data()), web.headerLength};
}

// The text between the first and the second '/' after the leading one: "/KZAction/Name/rest" gives
// "Name", with "/rest" left in `rest`.
std::string_view SecondSegment(std::string_view url, std::string_view& rest) {
    const size_t first = url.find('/', 1);
    if (first == std::string_view::npos) {
        rest = {};
        return {};
    }
    // "/KZAction/Name" gives "Name" with `rest` empty, and "/KZAction" gives both empty. The
    // results are views into `url`.
    const size_t second = url.find('/', first + 1);
    rest = second == std::string_view::npos ? std::string_view() : url.substr(second);
    return url.substr(first + 1, second == std::string_view::npos ? url.npos : second - first - 1);
}

void ClearConnectionClosedError() {
    if (ErrorVariable == kWebConnectionClosed) ErrorVariable = 0;
}

bool UserTestApplies() {
    const UserRecord* designer = GetUserRecord(kDesignerUser);
    return CurrentWebSettings.checkPasswords && PasswordsAreOn() && designer != nullptr &&
           !designer->password.empty();
}

// What an action tag shows of the error that stopped its method: the language's message for a
// mistake in the method, a word and the number for any other error.
std::string ActionErrorText(int16_t error) {
    if (error > 0) return GetIndStringCached(kSyntaxErrorList, error).ToString();
    return GetIndStringCached(kActionErrorList, 1).ToString() + std::to_string(error);
}

// The project method of that name, cut to the longest name, when the current user may run it;
// 0 otherwise.
int MethodTheUserMayRun(std::string_view name) {
    // Method numbers start at 1 and 0 means none, hence the subtraction for the table. A missing
    // method and one that the user may not run look the same to the caller.
    const int number = FindMethodByName(PString31(name));
    if (number == 0) return 0;
    const ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(number) - 1];
    return CurrentUserInGroup(method.accessGroup) ? number : 0;
}

// Authenticates the request's user and makes it the current one; false, with `AuthRequired` set,
// when it is refused.
bool AuthenticateRequest(std::string_view url, std::vector<OwnedValue>& parameters) {
    WebConnection& web = CurrentWeb();
    // The parameters are filled before the check because AuthenticateWebUser passes them to the
    // structure's method and rewrites the name and password in them; the web connection method
    // later receives that same vector.
    parameters = BuildWebParameters(url);
    const WebAuthentication outcome = AuthenticateWebUser(web.userName, web.password, parameters);
    if (!outcome.accepted) {
        web.authRequired = true;
        return false;
    }
    SetCurrentUser(outcome.user);
    return true;
}

}  // namespace

bool ReadPostedBody(WebConnection& web, int64_t length, std::string& body) {
    body.assign(web.request.begin() + static_cast<ptrdiff_t>(web.headerLength), web.request.end());
    if (length < 0) {
        body = body.substr(0, body.find("\r\n"));
        return true;
    }
    uint8_t area[kReadAreaSize];
    while (static_cast<int64_t>(body.size()) < length) {
        // Each read asks for no more than is missing and never more than the area holds: of 5000
        // bytes with 500 at hand it asks for 4096 and then, if all came, for 404.
        int32_t count = static_cast<int32_t>(
            std::min<int64_t>(kReadAreaSize, length - static_cast<int64_t>(body.size())));
        const int16_t status =
            NetAltRead(web.accepted.connection, area, count, web.accepted.componentIndex);
        // A read that reports no error yet brings nothing ends the loop as a lost connection;
        // otherwise it would go round without progress.
        if (status != 0 || count <= 0) {
            web.ioStatus = status != 0 ? status : kNetConnectionLost;
            return false;
        }
        body.append(reinterpret_cast<const char*>(area), static_cast<size_t>(count));
    }
    // More may have come with the header than the length announces; the excess is cut, so a length
    // of 0 gives an empty body.
    body.resize(static_cast<size_t>(length));
    return true;
}

std::vector<OwnedValue> BuildWebParameters(std::string_view url) {
    const WebConnection& web = CurrentWeb();
    std::vector<OwnedValue> parameters;
    parameters.push_back(OwnedValue::OfText(url));
    parameters.push_back(OwnedValue::OfText(HeaderOf(web)));
    parameters.push_back(OwnedValue::OfText(FormatIPv4(web.accepted.clientAddress)));
    parameters.push_back(OwnedValue::OfText(FormatIPv4(web.accepted.serverAddress)));
    parameters.push_back(OwnedValue::OfText(web.userName.View()));
    parameters.push_back(OwnedValue::OfText(web.password.View()));
    return parameters;
}

WebAuthentication AuthenticateWebUser(PStringView name, PStringView password,
                                      std::vector<OwnedValue>& parameters) {
    // The outcome starts as accepted with the context user, and the steps below can only take
    // acceptance away.
    WebAuthentication outcome{.accepted = true, .user = CurrentWebSettings.contextUser};
    const bool hasMethod = HasDatabaseMethod(DatabaseMethod::WebAuthentication);
    std::string typedName(name);
    std::string typedPassword(password);
    if (!CurrentWebSettings.askForPasswords) {
        typedName.clear();
        typedPassword.clear();
    } else {
        const bool testUsers = UserTestApplies();
        // With no name and no method to judge, the browser gets in only when password checking is
        // on but the user test does not apply. A refusal here makes AuthenticateRequest set
        // `authRequired`.
        if (typedName.empty() && !hasMethod) {
            outcome.accepted = CurrentWebSettings.checkPasswords && !testUsers;
        } else if (testUsers) {
            const ResultOr<int16_t> user = CheckUserPassword(typedName, typedPassword);
            // A denial counts as tested as well. Any other failure leaves `tested` false, so the
            // decision falls to the structure's method or, without one, to the refusal of untested
            // names below.
            if (user.Ok() || user.code == kAccessDenied) {
                outcome.tested = true;
                // What the engine tested is not handed on to the structure's methods.
                typedPassword.clear();
            }
            if (user.Ok()) {
                outcome.user = user.value;
            } else if (user.code == kAccessDenied) {
                ++WebServerStatistics.refusedPasswords;
                outcome.accepted = false;
            }
        }
        // A name that nothing has checked, and that no method will judge, is refused.
        if (outcome.accepted && !outcome.tested && !hasMethod && !typedName.empty())
            outcome.accepted = false;
    }
    // The caller's vector is rewritten too, so a password that the engine tested, or one withheld
    // above, is blank for the methods that run later with these parameters.
    if (parameters.size() >= kWebParameterCount) {
        parameters[kUserNameParameter] = OwnedValue::OfText(typedName);
        parameters[kPasswordParameter] = OwnedValue::OfText(typedPassword);
    }
    // The method is asked only about a browser still accepted, so it can refuse but cannot
    // overturn a refused password.
    if (outcome.accepted && hasMethod) {
        std::vector<ValueCell> cells;
        for (const OwnedValue& parameter : parameters) cells.push_back(*parameter);
        const OwnedValue answer = RunDatabaseMethod(DatabaseMethod::WebAuthentication, cells,
                                                    OwnedValue::OfBoolean(true));
        // The order matters: with the closed-connection error gone, a browser that hung up does
        // not abort the process, while any other error except an abort does and so ends in the
        // refusal below.
        ClearConnectionClosedError();
        if (ErrorVariable != 0 && ErrorVariable != kMethodAborted)
            CurrentProcess->abortRequested = true;
        // Only a Boolean false refuses; an answer of another type leaves the browser accepted.
        if (answer->type == ValueType::Boolean && answer->boolean == 0) outcome.accepted = false;
    }
    if (CurrentProcess->abortRequested) outcome.accepted = false;
    return outcome;
}

// 0 also covers a refused browser, for which `authRequired` is set; -1 says that the process is to
// end.
ResultCode RunWebConnection(std::string_view url) {
    std::vector<OwnedValue> parameters;
    if (!AuthenticateRequest(url, parameters)) return 0;
    std::vector<ValueCell> cells;
    for (const OwnedValue& parameter : parameters) cells.push_back(*parameter);
    RunDatabaseMethod(DatabaseMethod::WebConnection, cells);
    ClearConnectionClosedError();
    SetProcessKind(CurrentProcessNumber, ProcessKind::Web);
    return IsCurrentProcessStopping() ? -1 : 0;
}

void RunCompilerWebMethod() {
    if (const int method = MethodTheUserMayRun("COMPILER_WEB")) {
        RunTopLevelMethod(method);
        ClearConnectionClosedError();
    }
}

// With `output` the method's result, or a text about the error that stopped it, comes back in it;
// with null the result is dropped. When the browser is refused, 0 is returned and `output` is left
// as it was.
ResultCode RunActionMethod(std::string_view url, std::string* output) {
    std::vector<OwnedValue> parameters;
    if (!AuthenticateRequest(url, parameters)) return 0;
    std::string_view rest;
    const std::string_view name = SecondSegment(url, rest);
    const int number = MethodTheUserMayRun(name);
    if (number == 0) return kFileNotFound;
    const OwnedValue argument = OwnedValue::OfText(rest);
    const ValueCell cells[] = {*argument};
    const OwnedValue result =
        RunTopLevelMethod(number, cells, output != nullptr ? OwnedValue::OfText("") : OwnedValue());
    if (output != nullptr) {
        const bool failed = ErrorVariable != 0 && ErrorVariable != kWebConnectionClosed;
        *output = failed ? std::string(url) + ": " + ActionErrorText(ErrorVariable)
                         : ValueCellToHtmlText(*result);
    }
    ClearConnectionClosedError();
    return 0;
}

std::string GetMultipartBoundary(std::string_view header) {
    const std::optional<std::string_view> type = HeaderValue(header, "Content-Type");
    if (!type || !StartsWithNoCase(*type, "multipart/form-data")) return {};
    const size_t equals = type->find('=');
    if (equals == std::string_view::npos) return {};
    std::string_view boundary = type->substr(equals + 1, kMostBoundary);
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    return std::string(boundary);
}

std::vector<PostedValue> ParsePostedBody(std::string_view body, std::string_view boundary) {
    std::vector<PostedValue> values;
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) body.remove_suffix(1);
    if (boundary.empty()) {
        // "a=1&b&=2" gives a with "1" and b with an empty value; the last pair has no name and is
        // dropped. Names and values keep their escapes, which DecodePostedValues undoes.
        size_t start = 0;
        while (start < body.size()) {
            const size_t end = std::min(body.find('&', start), body.size());
            const std::string_view pair = body.substr(start, end - start);
            const size_t equals = pair.find('=');
            PostedValue posted{std::string(pair.substr(0, equals)),
                               equals == std::string_view::npos
                                   ? std::string()
                                   : std::string(pair.substr(equals + 1))};
            if (!posted.name.empty()) values.push_back(std::move(posted));
            start = end + 1;
        }
        return values;
    }
    const std::string delimiter = "--" + std::string(boundary);
    size_t at = body.find(delimiter);
    while (at != std::string_view::npos) {
        const size_t partStart = at + delimiter.size();
        const size_t next = body.find(delimiter, partStart);
        // A part counts only when another delimiter follows it. The closing delimiter, which
        // starts with the same text, thus ends the last part, and a part cut off by the end of the
        // body is dropped.
        if (next == std::string_view::npos) break;
        std::string_view part = body.substr(partStart, next - partStart);
        // The line end before a delimiter belongs to the delimiter, not to the value; a second one
        // would be the value's own.
        if (part.ends_with("\r\n")) part.remove_suffix(2);
        const size_t headerEnd = part.find("\r\n\r\n");
        const std::string_view header = part.substr(0, headerEnd);
        const size_t disposition = FindNoCase(header, "Content-Disposition: form-data; name");
        if (disposition != std::string_view::npos && headerEnd != std::string_view::npos) {
            const size_t open = header.find('"', disposition);
            const size_t close = open == std::string_view::npos ? open : header.find('"', open + 1);
            if (close != std::string_view::npos) {
                PostedValue posted{std::string(header.substr(open + 1, close - open - 1)),
                                   std::string(part.substr(headerEnd + 4))};
                // The searched text starts with the name's closing quote, at 0, so a match at 1
                // means that the file name follows it directly.
                posted.encoding = FindNoCase(header.substr(close), "; filename") == 1
                                      ? PostedEncoding::MultipartFile
                                      : PostedEncoding::MultipartText;
                values.push_back(std::move(posted));
            }
        }
        at = next;
    }
    return values;
}

// `values` is replaced only after the whole post has been gone through, so a refused post leaves
// it as it was. A pair whose name cannot be converted is skipped without refusing the rest.
std::optional<std::string> DecodePostedValues(std::vector<PostedValue>& values) {
    const WebConnection& web = CurrentWeb();
    const CharacterMap identity = IdentityCharacterMap();
    std::vector<PostedValue> decoded;
    for (PostedValue& posted : values) {
        // Only a URL-encoded pair is escaped: a '%' in a multipart value is the browser's text.
        const bool encoded = posted.encoding == PostedEncoding::UrlEncoded;
        const std::string name = encoded ? UrlDecode(posted.name, identity) : posted.name;
        const std::string value = encoded ? UrlDecode(posted.value, identity) : posted.value;
        const std::optional<std::string> engineName = PostedTextToEngine(name, web);
        if (!engineName) continue;  // no variable has such a name
        std::optional<std::string> engineValue = value;
        if (posted.encoding != PostedEncoding::MultipartFile) {
            engineValue = PostedTextToEngine(value, web);
            if (!engineValue) return engineName;
        }
        decoded.push_back({*engineName, std::move(*engineValue), posted.encoding});
    }
    values = std::move(decoded);
    return std::nullopt;
}

std::string UnstorableValueMessage(std::string_view name) {
    const std::string text = WebText(WebTextItem::UnstorableCharacter).ToString();
    // The name takes the place of the mark: "No ^ here" with the name a gives "No a here". A text
    // without the mark gets the name in front.
    const size_t mark = text.find('^');
    if (mark == std::string::npos) return std::string(name) + ": " + text;
    return text.substr(0, mark) + std::string(name) + text.substr(mark + 1);
}

void AssignPostedVariable(const PostedValue& posted) {
    std::string name = posted.name;
    std::string value = posted.value;
    while (!value.empty() && value.front() == kHtmlMarker) value.erase(0, 1);
    if (name.empty()) return;
    // OK sets the process's flag instead of a variable, and any value that is left non-empty sets
    // it, even "0"; an empty one changes nothing.
    if (EqualNoCase(name, "OK")) {
        if (!value.empty()) CurrentProcess->okFlag = 1;
        return;
    }
    // A name of a form's object is for a form window, which reads its own posts.
    const bool separated = name.find_first_of("-.") != std::string::npos;
    if (separated && (FindNoCase(name, "KZradio") != std::string::npos ||
                      FindNoCase(name, "KZvar") != std::string::npos ||
                      FindNoCase(name, "KZfield") != std::string::npos)) {
        return;
    }
    // A process variable, whatever the name looks like: no post reaches the variables that every
    // process shares, nor a method's locals.
    std::replace(name.begin(), name.end(), '.', '_');
    // Names are cut to 31 characters after the dots became underscores: "a.b" fills a_b. The check
    // above needs the dots, so the replacement comes after it.
    const VariableRef variable{PString31(name.substr(0, 31)), VariableScope::Process};
    VariableSlot* slot = FindOrCreateVariableSlot(variable);
    if (slot == nullptr) return;
    const OwnedValue text = OwnedValue::OfText(value.substr(0, 32767));
    if (!ConvertToVariableType(*slot, *text))
        SetVariableByRef(variable, OwnedValue::OfText(value.substr(0, 32767)));
}

ResultCode ServeWithoutContextPost(std::string_view url) {
    WebConnection& web = CurrentWeb();
    web.replySent = false;
    std::vector<OwnedValue> parameters;
    if (!AuthenticateRequest(url, parameters)) return 0;
    const std::string_view header = HeaderOf(web);
    const int64_t length = GetContentLength(header);
    std::string body;
    if (!ReadPostedBody(web, length, body)) return web.ioStatus;
    std::vector<PostedValue> values = ParsePostedBody(body, GetMultipartBoundary(header));
    // The check comes before the values are assigned, so a refused post stores none of them. The
    // browser has its answer by then, hence 0.
    if (const std::optional<std::string> refused = DecodePostedValues(values)) {
        SendStatusReply("HTTP/1.0 400 Bad request",
                        EscapeText(UnstorableValueMessage(*refused), EscapeMode::MapOnly, web));
        return 0;
    }
    // OK is cleared before the posted values, so that a flag left from earlier is not taken for a
    // posted one.
    SetOKVariable(false);
    RunCompilerWebMethod();
    for (const PostedValue& posted : values) AssignPostedVariable(posted);
    SyncOKVariable();
    const bool isAction = StartsWithNoCase(url, "/KZACTION/");
    std::vector<ValueCell> cells;
    for (const OwnedValue& parameter : parameters) cells.push_back(*parameter);
    if (isAction) {
        std::string_view rest;
        const std::string_view name = SecondSegment(url, rest);
        const int number = MethodTheUserMayRun(name);
        if (number == 0) return kFileNotFound;
        const OwnedValue argument = OwnedValue::OfText(rest);
        const ValueCell argumentCells[] = {*argument};
        RunTopLevelMethod(number, argumentCells);
    } else {
        RunDatabaseMethod(DatabaseMethod::WebConnection, cells);
    }
    ClearConnectionClosedError();
    return 0;
}

}  // namespace kz
