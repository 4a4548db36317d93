// From the arguments of a call to the parameters of a command.
#pragma once

#include <span>
#include <vector>

#include "language/code/command_syntax.h"
#include "language/command_frame.h"

namespace kz {

class Frame;
struct Call;

// Fills in one parameter for each argument, and checks them against the call's signature. False
// when an error was raised.
bool CommandSyntax(const Frame& frame, const Call& call, std::span<CommandParameter> parameters);

// What the translator keeps as the call's `quickForms`.
std::vector<ParameterForms> QuickParameterForms(const Call& call);

// What runs a command whose parameters are ready: CommandDispatcher, unless a test of the language
// has put commands of its own in its place.
extern void (*CommandRunner)(const CommandFrame& frame);

}  // namespace kz
