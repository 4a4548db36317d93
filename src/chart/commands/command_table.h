// The chart commands of the language, by number. A method calls a command by its name; the
// engine turns the call into a call of the package entry with the command's number, an array of
// argument slots (slot i designates argument i + 1, in declaration order) and the result
// location. Every number has one row in one table (command_table.cpp): a document command runs
// with its document made current, a plain command with the template document. A number without a
// row does nothing.
//
// The forms of the arguments that handlers read and write through the slots:
//   area reference   s32: a document's reference (documents.h); -1 the template document
//   integer          s16
//   long integer     s32
//   real             8-byte double
//   string           a length byte and up to 255 characters; output strings are written in place
//   text             the language's text: an s16 length and the handle of its characters
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "api/entry_block.h"
#include "chart/document/chart_document.h"
#include "platform/ref32.h"
#include "platform/result_code.h"

namespace kz::chart {

// What a query answers in its outputs and result when it has no answer.
constexpr int16_t kNoAnswer = -32000;
constexpr double kNoRealAnswer = -32000.0;

enum class CommandKind : uint8_t { Plain, Document };

// What a handler is given. `arguments` and `result` come from the engine's package call, which
// made them for the command's declared parameters; a handler reads only the arguments its
// declaration has.
struct CommandContext {
    ChartDocument& document;
    int32_t* result;               // the function result, or the address of a string to fill
    const Ref32<void>* arguments;  // argument i + 1 at arguments[i]

    // A number argument, read and written in place. The engine's slots need not be aligned for
    // the type: they lie inside value cells.
    template <typename T>
    T Argument(int index) const {
        T value;
        std::memcpy(&value, arguments[index - 1].Get(), sizeof value);
        return value;
    }
    template <typename T>
    void SetArgument(int index, T value) const {
        std::memcpy(arguments[index - 1].Get(), &value, sizeof value);
    }
    // An array argument: the language's whole value cell.
    const KZValueCell& ArrayArgument(int index) const {
        return *static_cast<const KZValueCell*>(arguments[index - 1].Get());
    }
    // Whether the argument was given: an optional string argument may be passed as none.
    bool HasArgument(int index) const { return arguments[index - 1].Value() != 0; }
    // A length-prefixed string argument, read and written in place.
    std::string StringArgument(int index) const;
    // A text of the language: an s16 length, then the handle of the characters.
    std::string TextArgument(int index) const;
    void SetStringArgument(int index, std::string_view text) const;
};

// The positions that the document commands share. The chart's area comes first; a command on a
// graph or on a set of objects names the graph or the set next, and one on a graph's axis or on
// a part of a graph then names the axis, or the part's kind and index. Each handler's file names
// the positions that follow.
struct DocumentParameter {
    enum : int { kArea = 1, kObject = 2 };
};
struct AxisParameter {
    enum : int { kAxis = 3 };
};
struct GraphPartParameter {
    enum : int { kPartKind = 3, kPartIndex = 4 };
};
// A rectangle's sides, after the graph or the set of objects.
struct BoundsParameter {
    enum : int { kLeft = 3, kTop = 4, kRight = 5, kBottom = 6 };
};

// Writes a length-prefixed string, cut to 255 characters, into argument `index`.
void WriteStringArgument(const Ref32<void>* arguments, int index, std::string_view text);

using CommandHandler = ResultCode (*)(CommandContext& command);

struct CommandRow {
    int16_t number;
    CommandKind kind;
    CommandHandler handler;
};

// The command answered by the dispatch itself, the one that runs a menu command (it keeps the
// document's undo), and the one that names the error method.
constexpr int16_t kGetLastErrorCommand = 13;
constexpr int16_t kSetErrorMethodCommand = 14;
constexpr int16_t kMenuCommand = 19;

// Sets exactly one of the two handlers for a number that has a row, neither for any other.
void LookUpCommand(int32_t number, CommandHandler& plainHandler, CommandHandler& documentHandler);

}  // namespace kz::chart
