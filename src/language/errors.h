// Errors of the running process. Raising one sets ErrorVariable, which ends the engine's loops and
// stops the running method at the end of the command. The error is shown at once, and that can
// yield, unless the process has an error-handling method, which then runs when the statement ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

// 0 while all is well. Saved with the process.
extern int16_t ErrorVariable;

// Values of ErrorVariable that stop the methods without being a failure.
constexpr int16_t kMethodAborted = 2000;
constexpr int16_t kMethodCancelled = 2001;
constexpr int16_t kProcessAborted = 10001;
// The browser that a process serves has gone: what runs for it stops.
constexpr int16_t kWebConnectionClosed = -1000;

constexpr bool IsDeliberateStop(int16_t error) {
    return error == kMethodAborted || error == kMethodCancelled || error == kProcessAborted ||
           error == kWebConnectionClosed;
}

constexpr ResultCode kAccessDenied = -9991;
constexpr ResultCode kStackFull = -9996;

// Mistakes in a method: the items of 'STR#' 29 and, negated, of 'STR#' 35.
enum class SyntaxError : int16_t {
    SubtotalOutsideReport = -7,
    WrongMoment = -4,
    AlreadyPrinting = -3,

    TableExpected = 1,
    NumericFieldExpected = 2,
    NumericSubfieldExpected = 3,
    WrongSeriesType = 4,
    NoDefaultTable = 5,
    SubtableExpected = 6,
    ExpressionExpected = 7,
    UnexpectedText = 8,
    UnclosedBracket = 9,
    CannotSortField = 10,
    UnclosedText = 11,
    UnknownTable = 12,
    UnknownField = 13,
    UnknownMethod = 14,
    UnknownCommand = 15,
    FieldHasNoRelation = 16,
    UnknownConstant = 17,
    ValueDoesNotSuitField = 18,
    FieldNotIndexed = 19,
    BadDateOrTime = 20,
    BadNumber = 21,
    SubfieldExpected = 22,
    TooManyParameters = 23,
    MissingParameter = 24,
    TooManySortCriteria = 25,
    FieldNotSearchable = 26,
    FieldWithoutTable = 27,
    NumericFieldMissing = 28,
    BadChannel = 29,
    VariableExpected = 30,
    NoSuchMenuBar = 31,
    UnclosedBlock = 32,
    MisplacedKeyword = 33,
    DossierNotOpen = 34,
    SetsOfDifferentTables = 35,
    FieldOfOtherTable = 36,
    BooleanExpected = 37,
    NumberExpected = 38,
    NoSuchSet = 39,
    UndefinedValue = 40,
    WrongOperands = 41,
    NoCurrentRecord = 42,
    DivisionByZero = 43,
    Overflow = 44,
    ChartFieldsMissing = 45,
    PointerExpected = 46,
    BadLabelField = 47,
    SelectorOutOfRange = 48,
    NilPointer = 49,
    LocalNotAvailable = 50,
    ReportNotAvailable = 51,
    ArrayExpected = 52,
    IndexOutOfRange = 53,
    WrongValueType = 54,
    TextTooLong = 55,
    FieldExpected = 56,
    TooComplex = 57,
    DamagedCode = 58,
    NoChartArea = 59,
    NameTooLong = 60,
    WrongDeclaredType = 61,
    SubfieldNotAllowed = 62,
    RelationFieldExpected = 63,
    WrongTargetType = 64,
    BadFileType = 65,
    BadExtension = 66,
    NotAssignable = 67,
    NoSuchList = 68,
    NoResult = 69,
    UnknownRoutine = 70,
};

// What the engine was doing when it failed: an item of 'STR#' 91. An item that one file alone
// raises is named there.
using RuntimeErrorItem = int16_t;

// Those that several folders raise are named here, once.
constexpr RuntimeErrorItem kChannelReadErrorItem = 41;
constexpr RuntimeErrorItem kChannelWriteErrorItem = 42;
constexpr RuntimeErrorItem kStackErrorItem = 43;
constexpr RuntimeErrorItem kSerialErrorItem = 52;
constexpr RuntimeErrorItem kArrayErrorItem = 62;
constexpr RuntimeErrorItem kMethodAccessErrorItem = 63;
constexpr RuntimeErrorItem kCopyErrorItem = 68;
constexpr RuntimeErrorItem kOpenDocumentErrorItem = 75;
constexpr RuntimeErrorItem kCreateDocumentErrorItem = 76;
constexpr RuntimeErrorItem kNotAvailableErrorItem = 97;
constexpr RuntimeErrorItem kFolderErrorItem = 104;
constexpr RuntimeErrorItem kBlobErrorItem = 105;
constexpr RuntimeErrorItem kPictureErrorItem = 111;
constexpr RuntimeErrorItem kValueErrorItem = 120;
constexpr RuntimeErrorItem kMethodCodeErrorItem = 121;

// ErrorVariable becomes the number, or 1000 less a negative one. `detail` names what is at fault.
void RaiseSyntaxError(SyntaxError error, PStringView detail = {});

// ErrorVariable becomes the code. `text` is a path or a name to show with the message.
void RaiseRuntimeError(RuntimeErrorItem item, ResultCode code);
void RaiseErrorWithText(RuntimeErrorItem item, ResultCode code, PStringView text);
void RaiseRecordError(RuntimeErrorItem item, ResultCode code, int table, int32_t record);
// For what this engine cannot do: raises kNotAvailable.
void RaiseNotAvailable();

// These only show the message, and leave ErrorVariable and the error-handling method alone.
void ShowErrorMessage(RuntimeErrorItem item, ResultCode code);
void ShowErrorWithText(RuntimeErrorItem item, ResultCode code, PStringView text);

// Bytes left to the running process, in the unit in which stack sizes are asked for.
int32_t GetFreeStackSpace();
// What a method needs before it may start.
constexpr int32_t kStackNeededByMethod = 12000;
// Raises kStackFull and sets LastError to it.
void StackFullAlert();

// The wording of the error, without its place.
std::string GetSyntaxErrorText(SyntaxError error);

// An error as the user sees it. Texts are Mac Roman.
struct ErrorNotice {
    int16_t code = 0;
    std::string message;
    std::string detail;
    std::string method;  // Empty outside methods.
    int line = 0;        // From 1; 0 outside methods.
    std::string lineText;
};

// Installed by tests and by whoever shows errors in a way of its own; answers whether it showed the
// notice. Without one, the error window (language/alerts.h) shows it, and where no user can answer
// it, it goes to standard error. May yield.
using ErrorPresenter = bool (*)(const ErrorNotice& notice);
extern ErrorPresenter CurrentErrorPresenter;

// "error 43: Division by zero. (/)": the number, the message and what it is about.
std::string NoticeMessage(const ErrorNotice& notice);
// "Ratio:1: ", or nothing outside methods.
std::string NoticePlace(const ErrorNotice& notice);

// The place, the message, then the line's text on a line of its own; control characters become '_'.
void WriteNoticeToStandardError(const ErrorNotice& notice);
// A message that no user could be asked about, as a notice of its own.
void WriteNoticeToStandardError(PStringView message);

}  // namespace kz
