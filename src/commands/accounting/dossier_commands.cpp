// The dossier's commands by number; each file of this folder holds the commands of one part.

#include "commands/accounting/dossier_state.h"
#include "commands/command_handlers.h"

namespace kz {
namespace {

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::LoadAccount, dossier::LoadAccountCommand},
    {Command::CreateAccount, dossier::CreateAccountCommand},
    {Command::OpenDossier, dossier::OpenDossierCommand},
    {Command::CloseDossier, dossier::CloseDossierCommand},
    {Command::NextAccount, dossier::NextAccountCommand},
    {Command::FirstAccount, dossier::FirstAccountCommand},
    {Command::IsPastLastAccount, dossier::IsPastLastAccountCommand},
    {Command::FindAuxiliary, dossier::FindAuxiliaryCommand},
    {Command::CreateAuxiliary, dossier::CreateAuxiliaryCommand},
    {Command::NextAuxiliary, dossier::NextAuxiliaryCommand},
    {Command::FirstAuxiliary, dossier::FirstAuxiliaryCommand},
    {Command::IsPastLastAuxiliary, dossier::IsPastLastAuxiliaryCommand},
    {Command::LoadEntry, dossier::LoadEntryCommand},
    {Command::CreateEntry, dossier::CreateEntryCommand},
    {Command::NextEntry, dossier::NextEntryCommand},
    {Command::FirstEntry, dossier::FirstEntryCommand},
    {Command::IsPastLastEntry, dossier::IsPastLastEntryCommand},
    {Command::NextLetteringCode, dossier::NextLetteringCodeCommand},
    {Command::ApplyLetteringCode, dossier::ApplyLetteringCodeCommand},
};

}  // namespace

// The span points at kHandlers itself rather than at a copy; as a constexpr array at namespace
// scope it lives for the whole run, so the caller may keep the span. The unnamed namespace hides
// the array, which other files reach through this function.
std::span<const CommandHandlerEntry> DossierCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
