// The same four programs in the language and in Lua. Each side's time includes its translation.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "bench/benchmark.h"
#include "bench/engine_start.h"
#include "language/code/command_syntax.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/runtime/methods.h"
#include "shell/processes/main_loop.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"

namespace kz::bench {
namespace {

// Holds pairs of equivalent sources and times each pair, one side run by the engine and the other
// by Lua. On the engine's side WithCommandNames first turns command numbers into names, then
// RunOurs tokenizes the text and runs it in a process of its own; RunLua hands its text to a fresh
// Lua state. Both answer the bits of a double, so results agree only when they are exactly equal.
// The engine must be started before any command name is looked up.
struct Program {
    const char* name;
    const char* ours;  // The method Work. `#12` stands for the name of command 12.
    const char* lua;
};

// The two sources of a pair must do their arithmetic in the same order, as a different rounding
// would change the result's bits. In the text case the start runs from 1 to 36 in a text of 43
// characters, so each part has its full 5 characters and each joined text 11.
constexpr Program kPrograms[] = {
    {"language.loop",
     R"($sum := 0
        $x := 0.5
        For ($i; 1; 20000000)
            $x := $x * 0.999 + $i / 1000
            $sum := $sum + $x - $i
        EndFor
        $0 := $sum)",
     R"(local sum, x = 0.0, 0.5
        for i = 1.0, 20000000.0 do
            x = x * 0.999 + i / 1000
            sum = sum + x - i
        end
        return sum)"},
    {"language.array",
     R"($n := 5000000
        #223($crossed; $n)
        $0 := 0
        For ($i; 2; $n)
            If $crossed{$i}
            Else
                $0 := $0 + 1
                For ($j; $i * $i; $n; $i)
                    $crossed{$j} := #214
                EndFor
            EndIf
        EndFor)",
     R"(local n, crossed, count = 5000000, {}, 0
        for i = 1, n do crossed[i] = false end
        for i = 2, n do
            if not crossed[i] then
                count = count + 1
                for j = i * i, n, i do crossed[j] = true end
            end
        end
        return count)"},
    {"language.call", "$0 := Fibonacci(32)",
     R"(local function fibonacci(n)
            if n < 2 then return n end
            return fibonacci(n - 1) + fibonacci(n - 2)
        end
        return fibonacci(32))"},
    {"language.text",
     R"($text := "the quick brown fox jumps over the lazy dog"
        $0 := 0
        For ($i; 1; 1000000)
            $part := #12($text; $i % 36 + 1; 5)
            $joined := $part + "-" + $part
            $0 := $0 + #15($part; $text) + #16($joined)
        EndFor)",
     R"(local text, total = "the quick brown fox jumps over the lazy dog", 0
        local sub, find = string.sub, string.find
        for i = 1, 1000000 do
            local part = sub(text, i % 36 + 1, i % 36 + 5)
            local joined = part .. "-" .. part
            total = total + find(text, part, 1, true) + #joined
        end
        return total)"},
};

// The language.call program finds this method by its name in the method table. $1 is the argument
// and $0 the result, so an argument of 0 or 1 comes back unchanged and ends the recursion.
constexpr const char* kFibonacci = R"(
    If $1 < 2
        $0 := $1
    Else
        $0 := Fibonacci($1 - 1) + Fibonacci($1 - 2)
    EndIf)";

[[noreturn]] void GiveUp(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    std::exit(EXIT_FAILURE);
}

// The group holds the digits alone, for std::stoi. The match takes as many digits as there are, so
// #223 is never read as #22.
const std::regex kCommandNumber("#([0-9]+)");

// The first command that the program uses and the engine lacks; empty when it has them all.
std::string MissingCommand(const Program& program) {
    // The iterators point into this copy, so it has to live as long as the loop. The answer is the
    // text as written, such as "#223".
    const std::string source = program.ours;
    for (auto match = std::sregex_iterator(source.begin(), source.end(), kCommandNumber);
         match != std::sregex_iterator(); ++match) {
        if (GetCommandName(std::stoi((*match)[1])).empty()) return match->str();
    }
    return {};
}

std::string WithCommandNames(std::string source) {
    // Searches from the beginning again after each replacement, because changing the source
    // invalidates the match. It ends when no number is left, which requires that no command name
    // itself contains # and a digit.
    for (std::smatch match; std::regex_search(source, match, kCommandNumber);) {
        const std::string_view name = GetCommandName(std::stoi(match[1]));
        if (name.empty()) GiveUp("the program has no command " + match.str());
        source.replace(match.position(), match.length(), name);
    }
    return source;
}

Run RunOurs(const Program& program) {
    const std::string source = WithCommandNames(program.ours);
    double result = 0;
    return Timed([&] {
        // Work must stay first, since RunTopLevelMethod(1) below runs the first method of the
        // table. Tokenizing happens inside the timer, while the command names were put in before
        // it.
        ProjectMethodTable = {{.name = "Work", .code = TokenizeMethod(source).code},
                              {.name = "Fibonacci", .code = TokenizeMethod(kFibonacci).code}};
        // Without this, code translated for the methods of an earlier run could be used again, and
        // the time would lack the translation.
        ForgetTranslatedCode();
        // The process only gets its turns from the main loop passes below. `result` is captured by
        // reference and read once no process is left, when Work has ended.
        NewProcess([&] { result = GetValueCellReal(*RunTopLevelMethod(1)); }, -1, kDefaultStackSize,
                   "work");
        while (LiveProcessCount > 0) RunMainLoopPass();
        return std::bit_cast<uint64_t>(result);
    });
}

Run RunLua(const Program& program) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    // Making the state and opening its libraries is not timed; luaL_dostring both compiles and
    // runs the chunk, so Lua's translation is.
    const Run run = Timed([&] {
        if (luaL_dostring(lua, program.lua) != LUA_OK) GiveUp(lua_tostring(lua, -1));
        // The chunk's return value is on top of the stack. An integer, such as the count of
        // language.array, is converted to a double here, which lets its bits match the engine's
        // real.
        return std::bit_cast<uint64_t>(lua_tonumber(lua, -1));
    });
    lua_close(lua);
    return run;
}

}  // namespace
}  // namespace kz::bench

// With arguments, runs only the cases that they name.
int main(int argc, char** argv) {
    using namespace kz::bench;
    const std::vector<std::string_view> chosen(argv + 1, argv + argc);
    StartEngine();
    for (const Program& program : kPrograms) {
        // A name must match in full, as in "language.loop"; a name that fits no program is passed
        // over silently.
        if (!chosen.empty() && std::ranges::find(chosen, program.name) == chosen.end()) continue;
        // Checked before Compare because WithCommandNames would end the whole bench at a missing
        // command, whereas here only this program is left out.
        if (const std::string missing = MissingCommand(program); !missing.empty()) {
            std::printf("%-16s not measured: the engine has no command %s yet\n", program.name,
                        missing.c_str());
            continue;
        }
        Compare(program.name, {"kz", [&] { return RunOurs(program); }},
                {"lua", [&] { return RunLua(program); }});
    }
    kz::ShutDownScheduler();
}
