// Lettering: the entries of a partner that settle one another share a code of three letters.
#include <string>
#include <vector>

#include "commands/accounting/dossier_state.h"
#include "commands/table/command_parameters.h"

namespace kz::dossier {
namespace {

// Codes are compared in capitals, so "aab" and "AAB" count as the same code.
PString255 UpperCode(const Image& entry) {
    return ConvertToUpperCase(entry.Text(ent::kLettering, ent::kLetteringCapacity).View());
}

// The entries of the current auxiliary, along their chain.
template <typename Visit>
bool WalkAuxiliaryEntries(const Image& auxiliary, const AuxiliaryLayout& layout, Visit visit) {
    int16_t index = auxiliary.I16(layout.firstEntry);
    // The step limit ends the walk even when damaged links lead back to an earlier entry.
    for (int step = 0; index != dossier::kNone && step < kLongestChain; ++step) {
        Image entry;
        if (ReadEntry(index, entry) != kNoError) return false;
        visit(index, entry);
        index = entry.I16(ent::kNextOfAuxiliary);
    }
    return true;
}

}  // namespace

// Answers with the code after the greatest one in use, in small letters. An empty text means that
// there is no usable partner.
void NextLetteringCodeCommand(Frame frame) {
    if (!RequireOpen()) return SetResultText(frame, "");
    DossierState& state = Dossier();
    if (state.currentAuxiliary == dossier::kNone || !HasPartners(state.account))
        return SetResultText(frame, "");
    Image partner;
    if (ReadAuxiliary(state.account, state.currentAuxiliary, partner) != kNoError)
        return SetResultText(frame, "");
    const AuxiliaryLayout& layout = LayoutOf(state.account);
    // Three blanks, unlike the empty text, mean that the partner exists but is not lettered.
    if (partner.Byte(layout.letterable) == 0) return SetResultText(frame, "   ");
    // "@" comes just before "A", so a partner without codes gets "aaa". Blank codes sort below
    // this start and are passed over.
    std::string greatest = "AA@";
    WalkAuxiliaryEntries(partner, layout, [&](int16_t, const Image& entry) {
        const std::string code(UpperCode(entry).View());
        if (code <= "ZZZ" && code > greatest) greatest = code;
    });
    // Three characters are needed, because the three positions below are changed in place.
    greatest.resize(3, ' ');
    std::string next = greatest;
    // Adding 32 turns a capital into its small letter; the 33 on the last one also moves it one
    // letter on. "ABC" gives "abd".
    next[0] = static_cast<char>(next[0] + 32);
    next[1] = static_cast<char>(next[1] + 32);
    next[2] = static_cast<char>(next[2] + 33);
    SetResultText(frame, next);
}

// Works in two passes: the entries that already carry the code are gathered and summed, then
// written, since the sum decides which entries are written.
void ApplyLetteringCodeCommand(Frame frame) {
    if (!RequireOpen()) return;
    DossierState& state = Dossier();
    const PString255 code =
        ConvertToUpperCase(GetParamText(frame, parameters::ApplyLetteringCode::kCode).substr(0, 3));
    Image current;
    if (state.currentEntry == dossier::kNone || ReadEntry(state.currentEntry, current) != kNoError)
        return SetOkgs(false);
    Image account;
    if (ReadAccount(current.I16(ent::kAccount), account) != kNoError) return SetOkgs(false);
    const int32_t number = account.I32(acc::kNumber);
    const int16_t auxiliaryIndex = current.I16(ent::kAuxiliary);
    constexpr int32_t kLetteredFrom = 40000000;
    constexpr int32_t kLetteredTo = 41999999;
    Image partner;
    // The partner layout fits only an account with partners, so HasPartners must be tested before
    // the auxiliary is read and its flag looked at.
    if (number < kLetteredFrom || number > kLetteredTo || auxiliaryIndex == dossier::kNone ||
        !HasPartners(account) || ReadAuxiliary(account, auxiliaryIndex, partner) != kNoError ||
        partner.Byte(dossier::kPartnerLayout.letterable) == 0) {
        return SetOkgs(false);
    }
    std::vector<int16_t> matching;
    double sum = 0;
    const bool walked = WalkAuxiliaryEntries(
        partner, dossier::kPartnerLayout, [&](int16_t index, const Image& entry) {
            if (UpperCode(entry).View() != code.View()) return;
            matching.push_back(index);
            const double amount = entry.Amount(ent::kAmount);
            // Debits count as negative: a debit of 120 with credits of 100 and 20 gives 0.
            sum += entry.Byte(ent::kDebit) != 0 ? -amount : amount;
        });
    if (!walked) return SetOkgs(false);
    // If the gathered entries do not settle one another, only the current entry receives the code.
    if (!IsBalanced(sum)) matching = {state.currentEntry};
    for (const int16_t index : matching) {
        Image entry;
        // Each entry is read again and only its code replaced, which keeps its links and amounts.
        // A failure stops the loop with OKGS 0, and entries before it keep the new code.
        if (ReadEntry(index, entry) != kNoError) return SetOkgs(false);
        entry.SetText(ent::kLettering, ent::kLetteringCapacity, code.View());
        if (WriteEntry(index, entry) != kNoError) return SetOkgs(false);
    }
    SetOkgs(true);
}

}  // namespace kz::dossier
