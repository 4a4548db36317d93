// The accounting dossier from methods: one dossier open for the whole engine, its accounts in the
// order of their numbers, their auxiliaries, and the journal entries. The commands exchange values
// through process variables of fixed names and tell success in "OKGS", always a longint 0 or 1.
// Nothing here yields.
//
// This header is shared by the files of the dossier's commands: the engine-wide state, the
// records read and written through it, and the commands of each file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/accounting/dossier_files.h"
#include "language/command_frame.h"
#include "platform/pstring.h"

namespace kz {

struct ValueCell;

namespace dossier {

using Frame = const CommandFrame&;
namespace hdr = header;
namespace acc = account;
namespace ent = entry;

// Names and labels typed into the variables are cut to this length.
constexpr size_t kLongestTypedName = 30;
// A chain read from a file may be damaged into a loop; no walk takes more steps than there are
// records.
constexpr int kLongestChain = INT16_MAX;

struct AccountIndexEntry {
    int32_t number;
    int16_t record;
};

// The engine-wide state of the open dossier.
struct DossierState {
    bool open = false;
    std::string path;
    Image header{dossier::kHeaderSize};
    ByteVector extraTable;
    RecordFile dossierFile, accounts, partners, auxiliaries, entries;
    std::vector<AccountIndexEntry> index;  // By ascending number.
    std::vector<int16_t> freeAccounts;     // Record indexes of number 0, lowest first.
    size_t position = 0;                   // In the index, from 1; 0 before the first.
    Image account{dossier::kAccountSize};
    Image auxiliary;  // The current auxiliary's record, in the layout of the account's kind.
    Image entry;      // The entry last loaded.
    int16_t currentAuxiliary = dossier::kNone;
    int16_t currentEntry = dossier::kNone;
    size_t entrySize = dossier::kShortEntrySize;
    int32_t kindTwoStart = 40000000;
    int32_t kindOneStart = 41000000;
    double runningBalance = 0;
};

DossierState& Dossier();

// --- The variables of the commands

void SetOkgs(bool ok);
double VariableNumber(PStringView name);
std::string VariableText(PStringView name);
void SetRealVariable(PStringView name, double value);
void SetTextVariable(PStringView name, std::string_view text);
// A parameter's text, or its number written out.
std::string ParamAsText(const ValueCell& value);
// False, after raising the error, while no dossier is open.
bool RequireOpen();

// --- Records

// The header goes back to the dossier file with its write mark cleared, and the volume is flushed.
[[nodiscard]] ResultCode WriteHeader();
// Accounts are numbered from 1.
[[nodiscard]] ResultCode ReadAccount(int16_t record, Image& image);
[[nodiscard]] ResultCode WriteAccount(int16_t record, const Image& image);
// An auxiliary's record in the file and the layout of its account's kind.
[[nodiscard]] ResultCode ReadAuxiliary(const Image& account, int16_t index, Image& image);
[[nodiscard]] ResultCode WriteAuxiliary(const Image& account, int16_t index, const Image& image);
// Entries are numbered from 0, in the dossier's entry size; a negative index is the end of file.
[[nodiscard]] ResultCode ReadEntry(int16_t index, Image& image);
[[nodiscard]] ResultCode WriteEntry(int16_t index, const Image& image);

// --- Accounts and their kinds

// A new number goes after equal ones.
void InsertIntoIndex(int32_t number, int16_t record);
int32_t AccountNumberOfRecord(int16_t record);
// 401 stands for 40100000: the digits are followed by zeros up to eight.
int32_t WidenAccountNumber(int32_t number);
// The record of the account with exactly this number; none when the number is not an account's.
std::optional<int16_t> ExactAccount(int32_t number);
// Whether the index position names an account.
bool HasCurrentAccount();
// Partners are kinds 1 and 2, by the ranges of the settings; every other account is kind 0.
int AccountKind(int32_t number);
bool HasPartners(const Image& account);
const AuxiliaryLayout& LayoutOf(const Image& account);
PString255 ConvertToUpperCase(std::string_view text);
// The first auxiliary of the account's chain that the text names: a pattern of its name when the
// text holds a character above '9', else its number. kNone when there is none.
int16_t FindInChain(const Image& account, std::string_view text, Image& found);
// Whether an amount is nil to the cent.
bool IsBalanced(double amount);

// --- The commands, by file

void OpenDossierCommand(Frame frame);
void CloseDossierCommand(Frame frame);

// Loads the account at the position in the index, from 1. False when it cannot be read.
bool LoadAccountAt(size_t position);
void LoadAccountCommand(Frame frame);
void NextAccountCommand(Frame frame);
void FirstAccountCommand(Frame frame);
void IsPastLastAccountCommand(Frame frame);
void CreateAccountCommand(Frame frame);

void FindAuxiliaryCommand(Frame frame);
void CreateAuxiliaryCommand(Frame frame);
void NextAuxiliaryCommand(Frame frame);
void FirstAuxiliaryCommand(Frame frame);
void IsPastLastAuxiliaryCommand(Frame frame);

void LoadEntryCommand(Frame frame);
void CreateEntryCommand(Frame frame);
void NextEntryCommand(Frame frame);
void FirstEntryCommand(Frame frame);
void IsPastLastEntryCommand(Frame frame);

void NextLetteringCodeCommand(Frame frame);
void ApplyLetteringCodeCommand(Frame frame);

}  // namespace dossier
}  // namespace kz
