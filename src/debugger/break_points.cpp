/*
 * Keeps the debugger's breakpoints and catches, decides when a running method stops at one, and
 * stores both lists in the structure file by user. The shared state is the single DebugLists
 * behind Lists(). Lines of open code lists carry breakpoint ids in their markers, so adding and
 * removing breakpoints has to keep those markers in step. CheckBreakpoint and CheckCatches get the
 * running method's context and ask the item's ShouldBreak before they request a stop.
 * LoadDebugLists empties the registrations before it reads, so code lists and listeners have to
 * register after it.
 */
#include "debugger/break_points.h"

#include <algorithm>
#include <map>

#include "db/files/opening_hooks.h"
#include "db/files/structure_file.h"
#include "debugger/call_chain.h"
#include "debugger/method_locator.h"
#include "debugger/stream_steps.h"
#include "editors/users/current_user.h"
#include "foundation/resources.h"
#include "foundation/swap_stream.h"
#include "language/code/code_text.h"
#include "language/code/command_syntax.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/compiled_code.h"
#include "language/runtime/method_context.h"
#include "language/text/collation.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"

namespace kz {
namespace {

constexpr int16_t kLocationItem = 15;
constexpr int16_t kBreakPointStopItem = 4;
constexpr int16_t kCatchStopItem = 5;
// List versions are written negated, and the readers refuse a version word of 0 or more.
constexpr int32_t kBreakpointListVersion = 1;
constexpr int32_t kCatchListVersion = 2;
constexpr ResultCode kBadList = -1;
constexpr ResultCode kUnknownCatch = -108;
// A tick is a sixtieth of a second, so this is 60 * 60.
constexpr uint32_t kTicksInMinute = 3600;
constexpr FourCharCode kBreakpointResource = "brkp"_code;
constexpr FourCharCode kCatchResource = "atbl"_code;

// Items are held by pointer, so a Breakpoint or CatchItem stays in place while its vector grows.
// Code lists, form records and listeners are not owned here: they are bare addresses, to be
// withdrawn before the objects go away. lastId serves both kinds of item, so a breakpoint and a
// catch get different ids.
struct DebugLists {
    std::vector<std::unique_ptr<Breakpoint>> breakpoints;
    std::vector<std::unique_ptr<CatchItem>> catches;
    std::map<CodeList*, int16_t> codeLists;
    std::map<const FormRecord*, int16_t> forms;
    std::vector<DebugListener*> listeners;
    int32_t lastId = 0;
    GrowZoneCounts growZone;
};

DebugLists& Lists() {
    static DebugLists lists;
    return lists;
}

// Ids start at 1, which leaves 0 to mean no breakpoint, both in markers and in results.
int32_t NextId() {
    return ++Lists().lastId;
}

// Length 0 stands for no code, and ReadCode turns it back into an empty optional.
ResultCode WriteCode(SwapStream& stream, const std::optional<MethodCode>& code) {
    if (!code) return stream.PutLong(0);
    const ByteVector block = code->ToBlock();
    return ChainSteps(stream.PutLong(static_cast<int32_t>(block.size())), [&] {
        return stream.Write(block.data(), static_cast<int32_t>(block.size()));
    });
}

// Code that a writer of the other byte order stored is converted as it is read.
ResultCode ReadCode(SwapStream& stream, std::optional<MethodCode>& code) {
    code.reset();
    int32_t size = 0;
    ResultCode status = stream.GetLong(size);
    if (status != 0 || size == 0) return status;
    // The length is checked before the buffer is made, so a damaged one cannot ask for more memory
    // than the stream's size.
    if (size < 0 || size > stream.GetSize()) return kBadList;
    ByteVector block(static_cast<size_t>(size));
    status = stream.Read(block.data(), size);
    if (status != 0) return status;
    // The block is in its writer's byte order, which the length word of its header gives away.
    code = MethodCode::FromBlock(block);
    if (!code)
        code = MethodCode::FromBlock(
            block, kNativeOrder == ByteOrder::Little ? ByteOrder::Big : ByteOrder::Little);
    return code ? kNoError : kBadList;
}

// Reaches each open list of the method, as one method can be registered more than once. The index
// counts from 1: in a list of 5 lines, 5 marks the last, and 0 or 6 changes nothing.
void SetMarkers(int16_t methodNumber, int16_t index, int16_t marker) {
    for (const auto& [code, number] : Lists().codeLists) {
        if (number != methodNumber || index < 1 || static_cast<size_t>(index) > code->size()) {
            continue;
        }
        (*code)[static_cast<size_t>(index) - 1].marker = marker;
    }
}

// Clears by id, not by line index, so the mark is found even after lines above it were added or
// removed. It reads the breakpoint, so it has to run before Erase.
void ClearMarkers(const Breakpoint& point) {
    for (const auto& [code, number] : Lists().codeLists) {
        if (number != point.locator->MethodId()) continue;
        for (MethodCode& line : *code) {
            if (line.marker == point.id) line.marker = 0;
        }
    }
}

bool IsTrue(const ValueCell& value) {
    switch (value.type) {
        case ValueType::Real: return value.real != 0;
        case ValueType::Boolean: return value.boolean != 0;
        case ValueType::Longint: return value.longint != 0;
        case ValueType::Time: return value.time != 0;
        case ValueType::Text:
        case ValueType::FixedString: return !GetValueCellText(value).empty();
        default: return false;
    }
}

template <typename Item>
void Erase(std::vector<std::unique_ptr<Item>>& items, int32_t id) {
    std::erase_if(items, [&](const std::unique_ptr<Item>& item) { return item->id == id; });
}

}  // namespace

// Items.

void DebugItem::SetSkipCount(int16_t count) {
    // Setting the count also starts the countdown anew.
    skipCount_ = std::clamp<int16_t>(count, 0, kMaxSkipCount);
    skipsRemaining_ = skipCount_;
}

std::string DebugItem::GetConditionText(size_t maximum) const {
    if (!condition) return {};
    return DetokenizeCode(*condition).substr(0, maximum);
}

ResultCode DebugItem::ReadItem(SwapStream& stream) {
    int16_t disabledWord = 0;
    int16_t skips = 0;
    const ResultCode status = ChainSteps(
        stream.GetShort(reserved), [&] { return stream.GetShort(disabledWord); },
        [&] { return stream.GetShort(skips); }, [&] { return ReadCode(stream, condition); });
    disabled = disabledWord != 0;
    // A stored item skips as many hits as it was set to, like a new one.
    SetSkipCount(skips);
    return status;
}

ResultCode DebugItem::WriteItem(SwapStream& stream) const {
    return ChainSteps(
        stream.PutShort(reserved), [&] { return stream.PutShort(disabled ? 1 : 0); },
        [&] { return stream.PutShort(skipCount_); }, [&] { return WriteCode(stream, condition); });
}

// A condition that cannot be evaluated prevents the stop, and one whose result is not Boolean
// counts as met. Skips are spent only by hits that would stop: with a count of 2 the first two
// return false, and the third and later ones true, as skipsRemaining_ then stays 0 until
// SetSkipCount is called again.
bool DebugItem::ShouldBreak(const MethodContext* state) {
    bool fire = true;
    if (condition) {
        OwnedValue value;
        if (EvaluateInFrame(state, *condition, *value) != 0) {
            fire = false;
        } else if (value->type == ValueType::Boolean) {
            fire = value->boolean != 0;
        }
    }
    if (fire && skipCount_ > 0 && skipsRemaining_ > 0) {
        --skipsRemaining_;
        return false;
    }
    return fire;
}

int16_t Breakpoint::GetIconId() const {
    if (disabled) return kDisabledBreakIcon;
    return permanent ? kBreakPointIcon : kTemporaryBreakIcon;
}

std::string Breakpoint::GetText() const {
    std::string text = GetIndStringCached(kProgramTextsList, kLocationItem).ToString();
    text += std::to_string(index) + " ";
    if (locator != nullptr) text += LocatorName(*locator).ToString();
    return text;
}

std::string Breakpoint::GetStopTitle() const {
    return GetIndStringCached(kProcessTextsList, kBreakPointStopItem).ToString();
}

std::string CatchItem::GetStopTitle() const {
    std::string title = GetIndStringCached(kProcessTextsList, kCatchStopItem).ToString();
    if (GetKindCode() != "Expr"_code) title += ": " + GetText();
    return title;
}

bool CommandCatch::Matches(const MethodContext& state) const {
    const MethodCode* line = state.CurrentLineCode();
    if (line == nullptr) return false;
    // The match is made on the line's tokens, so the command counts wherever it stands in the
    // current line.
    return std::ranges::any_of(ReadTokens(*line), [&](const Token& token) {
        return token.kind == TokenKind::Command && token.number == command;
    });
}

std::string CommandCatch::GetText() const {
    return std::string(GetCommandName(command));
}

ResultCode CommandCatch::ReadOwn(SwapStream& stream) {
    return stream.GetShort(command);
}

ResultCode CommandCatch::WriteOwn(SwapStream& stream) const {
    return stream.PutShort(command);
}

bool MethodCatch::Matches(const MethodContext& state) const {
    const MethodCode* line = state.CurrentLineCode();
    if (line == nullptr) return false;
    // A method is known by its name, compared with SameText, so the catch holds no method number.
    return std::ranges::any_of(ReadTokens(*line), [&](const Token& token) {
        return token.kind == TokenKind::Method && SameText(token.text, name);
    });
}

ResultCode MethodCatch::ReadOwn(SwapStream& stream) {
    return stream.GetPString(name);
}

ResultCode MethodCatch::WriteOwn(SwapStream& stream) const {
    return stream.PutPString(name);
}

std::string VariableCatch::GetText() const {
    if (!interprocess) return name.ToString();
    return std::string(GetSyntaxText(SyntaxText::InterprocessPrefix)) + name.ToString();
}

ResultCode VariableCatch::ReadOwn(SwapStream& stream) {
    uint8_t flag = 0;
    const ResultCode status =
        ChainSteps(stream.Read(&flag, 1), [&] { return stream.GetPString(name); });
    interprocess = flag != 0;
    return status;
}

ResultCode VariableCatch::WriteOwn(SwapStream& stream) const {
    const uint8_t flag = interprocess ? 1 : 0;
    return ChainSteps(stream.Write(&flag, 1), [&] { return stream.PutPString(name); });
}

// Unlike a condition in ShouldBreak, a result that is not Boolean is judged by IsTrue, so a
// Longint 0 or an empty text does not match. A failed evaluation does not match either.
bool ExpressionCatch::Matches(const MethodContext& state) const {
    OwnedValue value;
    return EvaluateInFrame(&state, expression, *value) == 0 && IsTrue(*value);
}

ResultCode ExpressionCatch::ReadOwn(SwapStream& stream) {
    std::optional<MethodCode> code;
    const ResultCode status = ReadCode(stream, code);
    expression = code.value_or(MethodCode());
    // The text is not stored, so it is made again from the code.
    text = DetokenizeCode(expression);
    return status;
}

ResultCode ExpressionCatch::WriteOwn(SwapStream& stream) const {
    return WriteCode(stream, expression);
}

// The lists.

const std::vector<std::unique_ptr<Breakpoint>>& Breakpoints() {
    return Lists().breakpoints;
}

// The pointer is good until that breakpoint is removed or the list is cleared or read again.
Breakpoint* FindBreakpoint(int32_t id) {
    for (const auto& point : Lists().breakpoints) {
        if (point->id == id) return point.get();
    }
    return nullptr;
}

const std::vector<std::unique_ptr<CatchItem>>& Catches() {
    return Lists().catches;
}

CatchItem* FindCatch(int32_t id) {
    for (const auto& item : Lists().catches) {
        if (item->id == id) return item.get();
    }
    return nullptr;
}

// Works on a clone, so the caller keeps its locator. Returns 0 when the method cannot be resolved
// or when the line already has a breakpoint, temporary or permanent. A temporary one sets no
// marker and notifies nobody.
int32_t AddBreakpoint(const MethodLocator& locator, int16_t index, bool permanent) {
    std::unique_ptr<MethodLocator> copy(locator.Clone());
    if (copy == nullptr || !copy->Resolve()) return 0;
    for (const auto& point : Lists().breakpoints) {
        if (point->index == index && point->locator->IsSameMethod(*copy)) return 0;
    }
    auto point = std::make_unique<Breakpoint>();
    point->id = NextId();
    point->locator = std::move(copy);
    point->index = index;
    point->permanent = permanent;
    const int32_t id = point->id;
    const int16_t method = point->locator->MethodId();
    Lists().breakpoints.push_back(std::move(point));
    if (permanent) {
        SetMarkers(method, index, static_cast<int16_t>(id));
        NotifyDebugListeners();
    }
    return id;
}

void RemoveBreakpointAt(MethodLocator& locator, int16_t index) {
    // The ids are gathered first, since erasing inside the loop would invalidate its iterator.
    std::vector<int32_t> ids;
    for (const auto& point : Lists().breakpoints) {
        if (point->index == index && point->locator->IsSameMethod(locator))
            ids.push_back(point->id);
    }
    for (const int32_t id : ids) {
        ClearMarkers(*FindBreakpoint(id));
        Erase(Lists().breakpoints, id);
    }
    NotifyDebugListeners();
}

void DeleteBreakpoint(int32_t id) {
    Breakpoint* point = FindBreakpoint(id);
    if (point == nullptr) return;
    ClearMarkers(*point);
    Erase(Lists().breakpoints, id);
    NotifyDebugListeners();
}

void DeleteAllBreakpoints() {
    Lists().breakpoints.clear();
    for (const auto& [code, number] : Lists().codeLists) {
        for (MethodCode& line : *code) {
            // Positive markers are breakpoint ids; other values are left alone.
            if (line.marker > 0) line.marker = 0;
        }
    }
    NotifyDebugListeners();
}

void ToggleBreakpoint(int32_t id) {
    if (Breakpoint* point = FindBreakpoint(id)) {
        point->disabled = !point->disabled;
        NotifyDebugListeners();
    }
}

// The reference is good until the catch is deleted or replaced. Changes to the catches do not call
// NotifyDebugListeners, unlike changes to the permanent breakpoints.
CatchItem& AddCatch(std::unique_ptr<CatchItem> item) {
    item->id = NextId();
    return *Lists().catches.emplace_back(std::move(item));
}

CatchItem& AddCommandCatch(int16_t command) {
    auto item = std::make_unique<CommandCatch>();
    item->command = command;
    return AddCatch(std::move(item));
}

void DeleteCatch(int32_t id) {
    Erase(Lists().catches, id);
}

void DeleteAllCatches() {
    Lists().catches.clear();
}

void ToggleCatch(int32_t id) {
    if (CatchItem* item = FindCatch(id)) item->disabled = !item->disabled;
}

// The new item takes over the id and the place in the list, so the order in which CheckCatches
// asks stays the same. With an unknown id the new item is discarded.
void ReplaceCatch(int32_t id, std::unique_ptr<CatchItem> item) {
    for (auto& known : Lists().catches) {
        if (known->id != id) continue;
        item->id = id;
        known = std::move(item);
        return;
    }
}

// The codes are those that WriteCatchList stores through GetKindCode, so a new kind needs a case
// here or its lists cannot be read back.
std::unique_ptr<CatchItem> CreateCatch(FourCharCode kind) {
    switch (kind) {
        case "Comm"_code: return std::make_unique<CommandCatch>();
        case "Meth"_code: return std::make_unique<MethodCatch>();
        case "Vari"_code: return std::make_unique<VariableCatch>();
        case "Expr"_code: return std::make_unique<ExpressionCatch>();
        default: return nullptr;
    }
}

std::unique_ptr<CatchItem> CatchFromText(std::string_view text) {
    TokenizedLine line = TokenizeText(text);
    if (line.error || line.code.IsEmpty()) return nullptr;
    const std::vector<Token> tokens = ReadTokens(line.code);
    // A lone command, method or variable gets a catch of its own kind, and anything else becomes
    // an expression. A variable by itself makes a VariableCatch; the same variable compared with a
    // number makes an ExpressionCatch, and so does a lone constant.
    if (tokens.size() == 1) {
        const Token& token = tokens.front();
        if (token.kind == TokenKind::Command) {
            auto item = std::make_unique<CommandCatch>();
            item->command = token.number;
            return item;
        }
        if (token.kind == TokenKind::Method) {
            auto item = std::make_unique<MethodCatch>();
            item->name = token.text;
            return item;
        }
        if (token.kind == TokenKind::ProcessVariable ||
            token.kind == TokenKind::InterprocessVariable) {
            auto item = std::make_unique<VariableCatch>();
            item->name = token.text;
            item->interprocess = token.kind == TokenKind::InterprocessVariable;
            return item;
        }
    }
    auto item = std::make_unique<ExpressionCatch>();
    item->expression = std::move(line.code);
    item->text = DetokenizeCode(item->expression);
    return item;
}

namespace {

std::string SetConditionText(DebugItem* item, std::string_view text, size_t maximum) {
    if (item == nullptr) return {};
    TokenizedLine line = TokenizeText(text);
    // Text without code removes the condition. Otherwise the result is the condition detokenized
    // and cut to the maximum, which may differ from what was typed.
    if (line.code.IsEmpty()) {
        item->condition.reset();
        return {};
    }
    item->condition = std::move(line.code);
    return item->GetConditionText(maximum);
}

}  // namespace

std::string SetBreakpointConditionText(int32_t id, std::string_view text, size_t maximum) {
    return SetConditionText(FindBreakpoint(id), text, maximum);
}

std::string SetCatchConditionText(int32_t id, std::string_view text, size_t maximum) {
    return SetConditionText(FindCatch(id), text, maximum);
}

void RegisterFormRecord(const FormRecord* record, int16_t formId) {
    Lists().forms[record] = formId;
}

void RekeyFormRecord(const FormRecord* old, const FormRecord* replacement) {
    const auto entry = Lists().forms.find(old);
    if (entry == Lists().forms.end()) return;
    // Copied before erase destroys the entry.
    const int16_t formId = entry->second;
    Lists().forms.erase(entry);
    Lists().forms[replacement] = formId;
}

void UnregisterFormRecord(const FormRecord* record) {
    Lists().forms.erase(record);
}

int16_t FormIdOfRecord(const FormRecord* record) {
    // Uses find and not operator[], so that asking about an unknown record adds no entry.
    const auto entry = Lists().forms.find(record);
    return entry == Lists().forms.end() ? int16_t{0} : entry->second;
}

// Keeps the address of the list and later writes markers through it, so the list must be
// unregistered before it is moved or destroyed. Permanent breakpoints that were added or loaded
// before the code was opened get their markers here.
void RegisterCodeList(int16_t methodNumber, CodeList& code) {
    Lists().codeLists[&code] = methodNumber;
    for (const auto& point : Lists().breakpoints) {
        if (!point->permanent || point->locator->MethodId() != methodNumber) continue;
        if (point->index >= 1 && static_cast<size_t>(point->index) <= code.size()) {
            code[static_cast<size_t>(point->index) - 1].marker = static_cast<int16_t>(point->id);
        }
    }
}

void UnregisterCodeList(CodeList& code) {
    const auto entry = Lists().codeLists.find(&code);
    if (entry == Lists().codeLists.end()) return;
    const int16_t methodNumber = entry->second;
    Lists().codeLists.erase(entry);
    // Closing a method's code ends its temporary breakpoints. Permanent ones stay, and
    // RegisterCodeList marks them again.
    std::erase_if(Lists().breakpoints, [&](const std::unique_ptr<Breakpoint>& point) {
        return !point->permanent && point->locator->MethodId() == methodNumber;
    });
}

void SyncLineBreakpoints(int16_t methodNumber, FieldArray* table, CodeList& code) {
    const std::unique_ptr<MethodLocator> locator = LocatorForMethodNumber(methodNumber, table);
    if (locator == nullptr || !locator->Resolve()) return;
    std::vector<int32_t> gone;
    for (const auto& point : Lists().breakpoints) {
        if (!point->locator->IsSameMethod(*locator)) continue;
        const auto index = static_cast<size_t>(point->index);
        if (index < 1 || index > code.size() || code[index - 1].marker == 0) {
            gone.push_back(point->id);
        } else {
            code[index - 1].marker = static_cast<int16_t>(point->id);
        }
    }
    for (const int32_t id : gone) Erase(Lists().breakpoints, id);
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i].marker != kUnregisteredBreak) continue;
        code[i].marker = 0;
        const int32_t id = AddBreakpoint(*locator, static_cast<int16_t>(i + 1), true);
        // Set here as well, because AddBreakpoint marks only registered lists and this one need
        // not be registered.
        code[i].marker = static_cast<int16_t>(id);
    }
    NotifyDebugListeners();
}

int16_t BreakpointIcon(int16_t marker) {
    if (marker <= 0) return 0;
    const Breakpoint* point = FindBreakpoint(marker);
    return point == nullptr ? int16_t{0} : point->GetIconId();
}

void AddDebugListener(DebugListener& listener) {
    Lists().listeners.push_back(&listener);
}

void RemoveDebugListener(DebugListener& listener) {
    std::erase(Lists().listeners, &listener);
}

void NotifyDebugListeners() {
    // A listener may remove itself while it is told.
    const std::vector<DebugListener*> listeners = Lists().listeners;
    for (DebugListener* listener : listeners) listener->DebugListsChanged(kDebugListsChanged);
}

// The result says whether the breakpoint exists, not whether it stops: a disabled one still gives
// true. The disabled flag is tested first, so a disabled breakpoint spends no skips.
bool CheckBreakpoint(int32_t id, const MethodContext& state) {
    Breakpoint* point = FindBreakpoint(id);
    if (point == nullptr) return false;
    if (!point->disabled && point->ShouldBreak(&state)) {
        RequestDebuggerStop(StopReason::BreakPoint, point->GetStopTitle());
    }
    return true;
}

// Asks the last catch in the list first and returns at the first hit, so one call requests at most
// one stop. ShouldBreak comes last in the test because it spends skips, which only an enabled
// catch that matches may do.
void CheckCatches(const MethodContext& state) {
    std::vector<std::unique_ptr<CatchItem>>& catches = Lists().catches;
    if (catches.empty() || state.CurrentLineCode() == nullptr) return;
    for (auto item = catches.rbegin(); item != catches.rend(); ++item) {
        if ((*item)->disabled || !(*item)->Matches(state) || !(*item)->ShouldBreak(&state)) {
            continue;
        }
        RequestDebuggerStop(StopReason::Catch, (*item)->GetStopTitle());
        return;
    }
}

// The call that ends a minute is still counted in it: 5 calls and a sixth 3601 ticks after the
// start give lastMinute 6 and thisMinute 0. The unsigned subtraction stays right when the tick
// count wraps. The figures move only on a call, so a quiet spell leaves them as they were.
void CountGrowZoneCall() {
    GrowZoneCounts& counts = Lists().growZone;
    ++counts.thisMinute;
    const uint32_t now = toolbox::TickCount();
    if (now - counts.minuteStart > kTicksInMinute) {
        counts.lastMinute = counts.thisMinute;
        counts.thisMinute = 0;
        counts.minuteStart = now;
    }
}

const GrowZoneCounts& GetGrowZoneCounts() {
    return Lists().growZone;
}

// Persistence.

void ClearDebugLists() {
    // Ids can begin at 1 again because the items and the registered code lists go at the same
    // time. The grow zone counts are kept.
    DebugLists& lists = Lists();
    lists.breakpoints.clear();
    lists.catches.clear();
    lists.codeLists.clear();
    lists.forms.clear();
    lists.listeners.clear();
    lists.lastId = 0;
}

ResultCode WriteBreakpointList(SwapStream& stream) {
    int32_t count = 0;
    // Temporary breakpoints are not stored, so the count must leave them out just as the loop
    // below does.
    for (const auto& point : Lists().breakpoints) count += point->permanent ? 1 : 0;
    ResultCode status =
        ChainSteps(stream.PutLong(-kBreakpointListVersion), [&] { return stream.PutLong(count); });
    for (const auto& point : Lists().breakpoints) {
        if (!point->permanent || status != 0) continue;
        status = ChainSteps(
            point->WriteItem(stream), [&] { return stream.PutShort(point->index); },
            [&] { return stream.PutShort(point->kindValue); },
            [&] { return WriteWithKind(stream, *point->locator); });
    }
    return status;
}

// The stored form holds no ids, so each entry gets a new one. No markers are set here;
// RegisterCodeList does that when code is opened.
ResultCode ReadBreakpointList(SwapStream& stream) {
    Lists().breakpoints.clear();
    int32_t version = 0;
    int32_t count = 0;
    ResultCode status = ChainSteps(stream.GetLong(version), [&] { return stream.GetLong(count); });
    if (status == 0 && (version >= 0 || count < 0)) status = kBadList;
    for (int32_t i = 0; i < count && status == 0; ++i) {
        auto point = std::make_unique<Breakpoint>();
        status = ChainSteps(
            point->ReadItem(stream), [&] { return stream.GetShort(point->index); },
            [&] { return stream.GetShort(point->kindValue); });
        if (status == 0) point->locator = ReadWithKind(stream, status);
        if (status != 0) break;
        point->id = NextId();
        Lists().breakpoints.push_back(std::move(point));
    }
    // A list that fails part of the way is dropped whole.
    if (status != 0) {
        Lists().breakpoints.clear();
        return status;
    }
    // A breakpoint whose method can no longer be resolved is dropped without failing the others.
    std::erase_if(Lists().breakpoints, [](const std::unique_ptr<Breakpoint>& point) {
        return !point->locator->Resolve();
    });
    return 0;
}

ResultCode WriteCatchList(SwapStream& stream) {
    ResultCode status = ChainSteps(stream.PutLong(-kCatchListVersion), [&] {
        return stream.PutLong(static_cast<int32_t>(Lists().catches.size()));
    });
    for (const auto& item : Lists().catches) {
        if (status != 0) break;
        // The kind goes first, because the reader must create the right class before it can read
        // the rest.
        status = ChainSteps(
            stream.PutLong(static_cast<int32_t>(item->GetKindCode())),
            [&] { return item->WriteItem(stream); }, [&] { return item->WriteOwn(stream); });
    }
    return status;
}

ResultCode ReadCatchList(SwapStream& stream) {
    Lists().catches.clear();
    int32_t version = 0;
    int32_t count = 0;
    ResultCode status = ChainSteps(stream.GetLong(version), [&] { return stream.GetLong(count); });
    // Version 2 is the oldest accepted: -2 passes, while -1 and 0 are refused.
    if (status == 0 && (version >= 0 || -version < kCatchListVersion || count < 0))
        status = kBadList;
    for (int32_t i = 0; i < count && status == 0; ++i) {
        int32_t kind = 0;
        status = stream.GetLong(kind);
        std::unique_ptr<CatchItem> item = CreateCatch(static_cast<FourCharCode>(kind));
        // An unknown kind ends the read: the size of its data is not stored, so it cannot be
        // skipped.
        if (status == 0 && item == nullptr) status = kUnknownCatch;
        if (status == 0)
            status = ChainSteps(item->ReadItem(stream), [&] { return item->ReadOwn(stream); });
        if (status == 0) AddCatch(std::move(item));
    }
    if (status != 0) Lists().catches.clear();
    return status;
}

namespace {

// Each user's lists are kept under the user number, -11 for instance, and user 0 shares those of
// user 1.
int16_t ListResourceId() {
    return CurrentUserNumber == 0 ? int16_t{1} : CurrentUserNumber;
}

void ReadListResource(FourCharCode type, ResultCode (*read)(SwapStream&)) {
    if (StructureResourceFile == kNoResFile) return;
    const CurrentResFileScope scope(StructureResourceFile);
    const Handle data = ResFileGet1Resource(type, ListResourceId());
    if (data == nullptr) return;
    MemorySwapStream stream;
    // The stream gets its own copy, since the handle itself belongs to the resource file.
    stream.SetBuffer(toolbox::CopyHandle(data));
    ResFileMarkPurgeable(data);
    if (stream.ReadHeader() == 0)
        DiscardResult(read(stream), "a damaged list keeps the entries read before the damage");
}

void WriteListResource(FourCharCode type, ResultCode (*write)(SwapStream&)) {
    MemorySwapStream stream;
    if (stream.WriteHeader() != 0 || write(stream) != 0) return;
    // The list was first written to memory, so a failure above leaves the stored resource
    // untouched.
    const Handle data = stream.DetachBuffer();
    const CurrentResFileScope scope(StructureResourceFile);
    if (ResFileAddResource(data, type, ListResourceId()) != kNoError) {
        // Once added, the handle belongs to the resource file and must not be disposed of; after a
        // failure it still has to be freed here.
        toolbox::DisposeHandle(data);
        return;
    }
    ResFileMarkPurgeable(data);
}

}  // namespace

void LoadDebugLists() {
    ClearDebugLists();
    // With compiled code no lists are loaded, but those of the structure before are already
    // cleared.
    if (CompiledCodeHook != nullptr) return;
    ReadListResource(kBreakpointResource, ReadBreakpointList);
    ReadListResource(kCatchResource, ReadCatchList);
}

void SaveDebugLists() {
    if (CompiledCodeHook != nullptr || StructureResourceFile == kNoResFile || StructureIsReadOnly) {
        return;
    }
    WriteListResource(kBreakpointResource, WriteBreakpointList);
    WriteListResource(kCatchResource, WriteCatchList);
}

}  // namespace kz
