// What the language knows of the built-in commands, and the resources it reads that from:
//
//   'STR#' 8   item n is the name of command n. A name that is empty or begins with '@' is unused.
//   'SYNT' 0   entry n - 1 is the signature of command n: see EncodeCommandSignatures.
//   'KZK#'     named constants, "Name:value:type letter", as LoadConstantLists reads them.
//
// The command table writes a signature in this notation, which ParseCommandSignature reads:
//
//   ""                                            no parameters
//   "source: text; start: number; count: number?" ? marks an optional one; names are for readers
//   "table?; (field; marker?)..."                 a last group that may come any number of times
//   "variable|field; number|text"                 | gives a choice
//
// Values: number, text, date, time, boolean, picture, blob, pointer; `value` for any of those;
// `any` for those and the undefined value. A time is taken for a number, and the other way round.
// Things passed as they are: `variable` (or an element or a parameter), `array` (the same to the
// runner), `field`, `table`, `marker`; and `formula`, any code, which is not evaluated.
//
// Each parameter goes to the first item left that takes it, passing over optional ones. A variable
// or a field is passed as it is where the item allows, and otherwise by its value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

constexpr int16_t kCommandNamesListId = 8;
constexpr FourCharCode kCommandSyntaxType = "SYNT"_code;
constexpr int16_t kCommandSyntaxId = 0;

// What a parameter may be, as a set of bits.
using ParameterForms = uint16_t;

namespace accepts {
constexpr ParameterForms kNumber = 1 << 0;
constexpr ParameterForms kText = 1 << 1;
constexpr ParameterForms kDate = 1 << 2;
constexpr ParameterForms kTime = 1 << 3;
constexpr ParameterForms kBoolean = 1 << 4;
constexpr ParameterForms kPicture = 1 << 5;
constexpr ParameterForms kBlob = 1 << 6;
constexpr ParameterForms kPointer = 1 << 7;
constexpr ParameterForms kUndefined = 1 << 8;
constexpr ParameterForms kVariable = 1 << 9;
constexpr ParameterForms kField = 1 << 10;
constexpr ParameterForms kTable = 1 << 11;
constexpr ParameterForms kMarker = 1 << 12;
constexpr ParameterForms kFormula = 1 << 13;

constexpr ParameterForms kValue = kUndefined - 1;
constexpr ParameterForms kAny = kValue | kUndefined;
}  // namespace accepts

struct ParameterRule {
    ParameterForms forms = 0;
    bool optional = false;
    bool startsRepeat = false;  // The first item of the repeated group.

    bool operator==(const ParameterRule&) const = default;
};

struct CommandSignature {
    std::vector<ParameterRule> parameters;
    bool hasResult = false;  // Only such a command may stand in an expression.

    bool operator==(const CommandSignature&) const = default;
};

// `result` is empty for a command that has none. None when the notation is malformed.
std::optional<CommandSignature> ParseCommandSignature(std::string_view parameters,
                                                      std::string_view result);

// An i32 count, that many i32 offsets from the start, then the entries: an i16 item count, an i16
// that is 1 for a command with a result, and 12 bytes to an item (u8 optional, u8 starts the
// repeat, u16 forms, 8 zero bytes).
ByteVector EncodeCommandSignatures(const std::vector<CommandSignature>& signatures,
                                   ByteOrder order = kNativeOrder);
std::optional<std::vector<CommandSignature>> DecodeCommandSignatures(
    ByteSpan stored, ByteOrder order = kNativeOrder);

// Command n is entry n - 1 of both. LoadLanguageResources calls this; so does a build tool that has
// no resource file to read them from yet.
void InstallCommands(std::vector<std::string> names, std::vector<CommandSignature> signatures);

// 0, empty or null when there is no such command.
int16_t FindCommandByName(std::string_view name);
std::string_view GetCommandName(int number);
const CommandSignature* FindCommandSignature(int number);

}  // namespace kz
