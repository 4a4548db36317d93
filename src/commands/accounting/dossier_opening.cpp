// Opening a dossier reads its header, its settings and its files, and rebuilds the index of its
// accounts from their records; closing it lets all of them go.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "commands/accounting/dossier_state.h"
#include "commands/documents/document_choosers.h"
#include "commands/table/command_parameters.h"
#include "language/variables/variable_access.h"
#include "shell/resources/companion_files.h"

namespace kz::dossier {
namespace {

constexpr FourCharCode kDossierType = "PR20"_code;
constexpr FourCharCode kSettingsType = "SE01"_code;
constexpr int16_t kSettingsId = 256;
// Offsets into the settings resource: a nonzero byte here picks the other account ranges, and a
// nonzero word at kLongFormatWord picks the long entries.
constexpr size_t kAlternativeRangesByte = 28;
constexpr size_t kLongFormatWord = 70;
constexpr size_t kLongestPath = 80;

// Nothing is written back, so a header changed in memory has to go through WriteHeader before
// this. The position keeps its value, but with the index empty HasCurrentAccount is false.
void CloseDossier() {
    DossierState& state = Dossier();
    for (RecordFile* file : {&state.dossierFile, &state.entries, &state.partners,
                             &state.auxiliaries, &state.accounts}) {
        file->Close();
    }
    state.extraTable.clear();
    state.index.clear();
    state.freeAccounts.clear();
    state.open = false;
}

// Counts are rebuilt from the records themselves, which a damaged header cannot then mislead.
ResultCode RebuildAccountIndex() {
    DossierState& state = Dossier();
    // Used and free records together give the number of records to walk: 12 in use and 3 free mean
    // records 1 to 15. A negative sum reads none.
    const int32_t records =
        std::max(0, state.header.I16(hdr::kAccountsInUse) + state.header.I16(hdr::kFreeAccounts));
    int16_t inUse = 0;
    int16_t free = 0;
    // The counter is wider than a record number because the two counts can add up to more than
    // INT16_MAX; the second test ends the walk before a number would no longer fit.
    for (int32_t record = 1; record <= records && record <= INT16_MAX; ++record) {
        Image account;
        if (ResultCode code = ReadAccount(static_cast<int16_t>(record), account)) return code;
        // Number 0 marks a free record. Walking upwards keeps freeAccounts lowest first and leaves
        // accounts of equal number in record order.
        if (const int32_t number = account.I32(acc::kNumber); number != 0) {
            InsertIntoIndex(number, static_cast<int16_t>(record));
            ++inUse;
        } else {
            state.freeAccounts.push_back(static_cast<int16_t>(record));
            ++free;
        }
    }
    // The counts are corrected in memory; the file gets them at the next WriteHeader.
    state.header.SetI16(hdr::kAccountsInUse, inUse);
    state.header.SetI16(hdr::kFreeAccounts, free);
    return kNoError;
}

void ReadSettings(const std::string& path) {
    DossierState& state = Dossier();
    // The defaults come first because a dossier without a resource file, or without this resource,
    // keeps them.
    state.kindTwoStart = 40000000;
    state.kindOneStart = 41000000;
    state.entrySize = dossier::kShortEntrySize;
    const ResourceFileRef file =
        OpenRsrResourceFile(PString255(path), kDefaultVolume, FilePermission::Read);
    if (file == kNoResourceFile) return;
    {
        // The lookup searches the current resource file, so this one is made current for it. The
        // inner block ends the scope before the file is closed below.
        const CurrentResourceFileScope scope(file);
        if (const Handle settings = toolbox::GetResourceInCurrentFile(kSettingsType, kSettingsId)) {
            const Image image{
                ByteVector(HandleBytes(settings).begin(), HandleBytes(settings).end())};
            // A resource too short to hold a field counts as if the field were zero: this byte
            // needs at least 29 bytes, and the format word below needs 72.
            if (image.Size() > kAlternativeRangesByte && image.Byte(kAlternativeRangesByte) != 0) {
                state.kindTwoStart = 20000000;
                state.kindOneStart = 21000000;
            }
            if (image.Size() >= kLongFormatWord + sizeof(int16_t) &&
                image.I16(kLongFormatWord) != 0)
                state.entrySize = dossier::kLongEntrySize;
        }
    }
    toolbox::CloseResourceFile(file);
}

// The dossier file comes first because its header tells how long the extra table is. A failure
// leaves the files opened so far open, and the caller closes them with CloseDossier.
ResultCode OpenFiles(const std::string& path) {
    DossierState& state = Dossier();
    if (ResultCode code = state.dossierFile.Open(path)) return code;
    if (ResultCode code = state.dossierFile.Read(0, state.header.Bytes())) return code;
    // The page set-up is read and dropped; the read still makes a dossier that ends before byte
    // 3014 fail to open.
    std::array<uint8_t, dossier::kPageSetupSize> pageSetup{};
    if (ResultCode code = state.dossierFile.Read(dossier::kHeaderSize, pageSetup)) return code;
    // A count of 3 gives 24 bytes, read from offset 3014; a negative count gives an empty table.
    state.extraTable.assign(
        static_cast<size_t>(std::max<int16_t>(0, state.header.I16(hdr::kExtraCount))) * 8, 0);
    if (!state.extraTable.empty()) {
        if (ResultCode code = state.dossierFile.Read(dossier::kHeaderSize + dossier::kPageSetupSize,
                                                     state.extraTable)) {
            return code;
        }
    }
    // The suffix is added to the whole path, so a dossier "Books" needs "Books.ECR" beside it. All
    // four files must open.
    for (const auto& [file, suffix] : {std::pair{&state.entries, ".ECR"},
                                       {&state.accounts, ".CPT"},
                                       {&state.partners, ".Cl-Fo"},
                                       {&state.auxiliaries, ".Aux"}}) {
        if (ResultCode code = file->Open(path + suffix)) return code;
    }
    return kNoError;
}

}  // namespace

void OpenDossierCommand(Frame frame) {
    // The dossier open before is closed whatever follows, so a call that fails leaves none open.
    CloseDossier();
    DossierState& state = Dossier();
    // A longer path would name another file once cut, so it opens nothing.
    PString255 path(GetOptionalParamText(frame, parameters::OpenDossier::kPath)
                        .value_or("")
                        .substr(0, kMaxPStringLength));
    if (path.size() > kLongestPath) return SetOkgs(false);
    if (!path.empty()) {
        // A path given by the method skips the chooser, so the variable and the reply that
        // describe the chosen document are filled in here.
        SetProcessVariableValue("DOCUMENT", OwnedValue::OfText(path.View()));
        DocumentReply = {.good = true,
                         .type = kDossierType,
                         .folder = kDefaultVolume,
                         .name = PString63(path.View().substr(0, 63))};
    } else {
        ChooseOpenDocument(path, kDossierType, DocumentVariable::Set);
    }
    // Still empty after the chooser, the path names nothing to open.
    if (path.empty()) return SetOkgs(false);
    state.path = std::string(path.View());
    state.runningBalance = 0;
    state.index.clear();
    state.freeAccounts.clear();
    // The entry size set here decides the offset of each entry, so the settings must be known
    // before any entry is read.
    ReadSettings(state.path);
    if (OpenFiles(state.path) != kNoError) {
        CloseDossier();
        return SetOkgs(false);
    }
    // A dossier whose bit is clear starts its counter at 1000. Bit and counter change together in
    // memory, so once the header is written, later openings keep the counter they find.
    if ((state.header.Byte(hdr::kInitialisedByte) & hdr::kInitialisedBit) == 0) {
        state.header.SetByte(hdr::kInitialisedByte,
                             state.header.Byte(hdr::kInitialisedByte) | hdr::kInitialisedBit);
        state.header.SetI32(hdr::kCounter, hdr::kInitialCounter);
    }
    if (RebuildAccountIndex() != kNoError) {
        CloseDossier();
        return SetOkgs(false);
    }
    // Set only after the files and the index are ready, so RequireOpen refuses a dossier that is
    // half open.
    state.open = true;
    state.position = 0;
    // A dossier without accounts opens too, with position 0 and no current account.
    if (!state.index.empty()) LoadAccountAt(1);
    SetOkgs(true);
}

// With no dossier open, RequireOpen raises the error and nothing is closed; OKGS is left alone
// either way.
void CloseDossierCommand(Frame) {
    if (RequireOpen()) CloseDossier();
}

}  // namespace kz::dossier
