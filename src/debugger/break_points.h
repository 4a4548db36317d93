// Break points and catches. A break point marks a line of a method (a locator and a line index
// from 1); a catch names what should stop the process wherever it runs: a command, a call of a
// project method, a variable, or an expression that becomes true. Both may have a condition, a
// count of hits to skip, and may be disabled.
//
// The lists belong to the open database. They are stored in its structure as 'brkp' and 'atbl'
// resources, whose id is the current user's number (1 for none), in the swap stream:
//
//   'brkp'  s32 -1, s32 count of permanent break points, then each: the item, s16 line index,
//           s16 kind value, the locator with its kind
//   'atbl'  s32 -2, s32 count, then each: s32 kind code, the item, then 'Comm' s16 command,
//           'Meth' the name, 'Vari' one byte (1 interprocess) and the name, 'Expr' the expression
//   item    s16 reserved, s16 disabled, s16 skip count, the condition
//   code    s32 size and the block, 0 for none
//
// The loaded code lists of methods carry the ids of their permanent break points in the marker
// word of each line: 0 none, an id, kOneShotStop from the debugger window, kUnregisteredBreak
// from the method editor. Changes to the break points are announced to the listeners.
//
// Nothing here yields, except the tests, which evaluate conditions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "foundation/method_locator.h"
#include "language/code/method_code.h"
#include "platform/four_char_code.h"

namespace kz {

struct FieldArray;
struct MethodContext;
class SwapStream;

constexpr int16_t kOneShotStop = -3;
constexpr int16_t kUnregisteredBreak = -4;
constexpr int16_t kMaxSkipCount = 1000;
constexpr int32_t kDebugListsChanged = 4242;

constexpr int16_t kBreakPointIcon = 851;
constexpr int16_t kDisabledBreakIcon = 878;
constexpr int16_t kTemporaryBreakIcon = 879;

class DebugItem : public BaseObject {
public:
    int32_t id = 0;
    std::optional<MethodCode> condition;
    int16_t reserved = -1;
    bool disabled = false;

    int16_t SkipCount() const { return skipCount_; }
    // Kept within 0 to 1000; the hits to skip start again from it.
    void SetSkipCount(int16_t count);
    int16_t SkipsRemaining() const { return skipsRemaining_; }

    virtual int16_t GetIconId() const { return disabled ? kDisabledBreakIcon : kBreakPointIcon; }
    std::string GetConditionText(size_t maximum) const;
    virtual std::string GetText() const = 0;
    virtual std::string GetStopTitle() const = 0;

    [[nodiscard]] ResultCode ReadItem(SwapStream& stream);
    [[nodiscard]] ResultCode WriteItem(SwapStream& stream) const;

    // Whether the item fires for the method that runs: its condition holds (an error does not
    // fire), and the hits to skip are used up.
    bool ShouldBreak(const MethodContext* state);

private:
    int16_t skipCount_ = 0;
    int16_t skipsRemaining_ = 0;
};

class Breakpoint : public DebugItem {
public:
    int16_t kindValue = 1;
    std::unique_ptr<MethodLocator> locator;
    int16_t index = 0;  // The line, from 1.
    bool permanent = true;

    int16_t GetIconId() const override;
    std::string GetText() const override;
    std::string GetStopTitle() const override;
};

class CatchItem : public DebugItem {
public:
    virtual FourCharCode GetKindCode() const = 0;
    // Whether the line that runs in the method does what the catch names.
    virtual bool Matches(const MethodContext& state) const = 0;
    std::string GetStopTitle() const override;

    [[nodiscard]] virtual ResultCode ReadOwn(SwapStream& stream) = 0;
    [[nodiscard]] virtual ResultCode WriteOwn(SwapStream& stream) const = 0;
};

class CommandCatch : public CatchItem {
public:
    int16_t command = 0;
    FourCharCode GetKindCode() const override { return "Comm"_code; }
    bool Matches(const MethodContext& state) const override;
    std::string GetText() const override;
    [[nodiscard]] ResultCode ReadOwn(SwapStream& stream) override;
    [[nodiscard]] ResultCode WriteOwn(SwapStream& stream) const override;
};

class MethodCatch : public CatchItem {
public:
    PString31 name;
    FourCharCode GetKindCode() const override { return "Meth"_code; }
    bool Matches(const MethodContext& state) const override;
    std::string GetText() const override { return name.ToString(); }
    [[nodiscard]] ResultCode ReadOwn(SwapStream& stream) override;
    [[nodiscard]] ResultCode WriteOwn(SwapStream& stream) const override;
};

class VariableCatch : public CatchItem {
public:
    PString31 name;
    bool interprocess = false;
    FourCharCode GetKindCode() const override { return "Vari"_code; }
    // Variables are not watched as they change.
    bool Matches(const MethodContext&) const override { return false; }
    std::string GetText() const override;
    [[nodiscard]] ResultCode ReadOwn(SwapStream& stream) override;
    [[nodiscard]] ResultCode WriteOwn(SwapStream& stream) const override;
};

class ExpressionCatch : public CatchItem {
public:
    MethodCode expression;
    std::string text;
    FourCharCode GetKindCode() const override { return "Expr"_code; }
    // The expression, evaluated in the method's frame, gives a number other than 0, a true
    // boolean or a text that is not empty.
    bool Matches(const MethodContext& state) const override;
    std::string GetText() const override { return text; }
    [[nodiscard]] ResultCode ReadOwn(SwapStream& stream) override;
    [[nodiscard]] ResultCode WriteOwn(SwapStream& stream) const override;
};

// Told of every change to the break points.
class DebugListener {
public:
    virtual ~DebugListener() = default;
    virtual void DebugListsChanged(int32_t message) = 0;
};

// The break points in their order, and those of one id.
const std::vector<std::unique_ptr<Breakpoint>>& Breakpoints();
Breakpoint* FindBreakpoint(int32_t id);
const std::vector<std::unique_ptr<CatchItem>>& Catches();
CatchItem* FindCatch(int32_t id);

// 0 when the locator does not resolve or the line has a break point already.
int32_t AddBreakpoint(const MethodLocator& locator, int16_t index, bool permanent);
void RemoveBreakpointAt(MethodLocator& locator, int16_t index);
void DeleteBreakpoint(int32_t id);
void DeleteAllBreakpoints();
void ToggleBreakpoint(int32_t id);

CatchItem& AddCatch(std::unique_ptr<CatchItem> item);
CatchItem& AddCommandCatch(int16_t command);
void DeleteCatch(int32_t id);
void DeleteAllCatches();
void ToggleCatch(int32_t id);
// The new catch takes the old one's id and place; without such an id it is dropped.
void ReplaceCatch(int32_t id, std::unique_ptr<CatchItem> item);
// Null for an unknown kind code.
std::unique_ptr<CatchItem> CreateCatch(FourCharCode kind);
// A command, a method or a variable alone makes a catch of that kind; other code an expression.
// Null when the text is no code.
std::unique_ptr<CatchItem> CatchFromText(std::string_view text);

// Replace the item's condition by the tokenized text, and answer the text as the code reads
// back, cut to `maximum`; empty for an id that does not exist.
std::string SetBreakpointConditionText(int32_t id, std::string_view text, size_t maximum);
std::string SetCatchConditionText(int32_t id, std::string_view text, size_t maximum);

// The form records that the form layer has built, by their form id; 0 for one it does not know.
struct FormRecord;
void RegisterFormRecord(const FormRecord* record, int16_t formId);
void RekeyFormRecord(const FormRecord* old, const FormRecord* replacement);
void UnregisterFormRecord(const FormRecord* record);
int16_t FormIdOfRecord(const FormRecord* record);

// The loaded code of methods, so that their markers follow the break points.
void RegisterCodeList(int16_t methodNumber, CodeList& code);
void UnregisterCodeList(CodeList& code);
// Takes over the break points that the editor placed in the markers of a method's lines.
void SyncLineBreakpoints(int16_t methodNumber, FieldArray* table, CodeList& code);
// The icon for a marker word; 0 for none.
int16_t BreakpointIcon(int16_t marker);

void AddDebugListener(DebugListener& listener);
void RemoveDebugListener(DebugListener& listener);
void NotifyDebugListeners();

// The stop tests for a line that is about to run.
bool CheckBreakpoint(int32_t id, const MethodContext& state);
void CheckCatches(const MethodContext& state);

void CountGrowZoneCall();
struct GrowZoneCounts {
    int32_t thisMinute = 0;
    int32_t lastMinute = 0;
    uint32_t minuteStart = 0;
};
const GrowZoneCounts& GetGrowZoneCounts();

// Opening, the end of the user process, and the quit.
void ClearDebugLists();
[[nodiscard]] ResultCode ReadBreakpointList(SwapStream& stream);
[[nodiscard]] ResultCode WriteBreakpointList(SwapStream& stream);
[[nodiscard]] ResultCode ReadCatchList(SwapStream& stream);
[[nodiscard]] ResultCode WriteCatchList(SwapStream& stream);
void SaveDebugLists();

}  // namespace kz
