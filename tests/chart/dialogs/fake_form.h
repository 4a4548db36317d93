// A stand-in for the engine's dialog service: it keeps the variables that the chart sets and plays
// rounds in which a test acts as the user.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "api/entry_block.h"

namespace kz::chart::test {

// Given back for both a new and an opened dialog. Answer never checks which dialog a request
// names, so the form stands for one dialog at a time.
constexpr int32_t kDialogNumber = 77;

// The first byte is the length and the characters follow it, so the bytes 3, 'b', 'O', 'K' read as
// "bOK".
inline std::string Counted(const uint8_t* text) {
    return {reinterpret_cast<const char*>(text) + 1, text[0]};
}
// The length has one byte, so the text may have at most 255 characters, and the slot needs room
// for one byte more than the text.
inline void WriteCounted(uint8_t* slot, std::string_view text) {
    slot[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), slot + 1);
}

// The form the chart opened, as the user sees it.
struct FakeForm {
    struct Round {
        std::function<void(FakeForm&)> act;  // what the user does
        std::string object;                  // the object that acted
        bool finished = false;
        bool cancelled = false;
    };
    std::string opened;
    // Answer reads these maps with [], so a variable that was never set reads as 0 or empty and
    // gains an entry by being read.
    std::map<std::string, int32_t> longs;
    std::map<std::string, double> reals;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<std::string>> lists;
    // Only the number3 of the request is kept; the list itself is not filled.
    std::map<std::string, int32_t> filledFrom;
    std::map<std::string, bool> enabled;
    std::map<std::string, bool> shown;
    std::deque<Round> rounds;
    // The user's answers to the engine's confirmations, in turn; past the last one, No.
    std::deque<bool> confirmations;
    std::vector<std::string> asked;

    // Clicks `object` after the act; Accept and Cancel end the dialog.
    void Then(std::string object, std::function<void(FakeForm&)> act = {}) {
        // Both flags stay false, so the dialog is told of the click but not that it has ended, and
        // a further run plays the next round.
        rounds.push_back({std::move(act), std::move(object)});
    }
    void Accept() { rounds.push_back({{}, "bOK", true, false}); }
    void Cancel() { rounds.push_back({{}, "bCancel", true, true}); }

    void Answer(int32_t selector, EntryParamBlock& block) {
        // Copied before the switch because Play writes the acting object's name over the same
        // slot.
        const std::string name = Counted(block.alpha);
        switch (selector) {
            case KZEpDialogNew: block.number1 = kDialogNumber; break;
            case KZEpDialogOpen:
                opened = Counted(block.name.text);
                block.number1 = kDialogNumber;
                break;
            case KZEpDialogRun: Play(block); break;
            case KZEpDialogSetLong: longs[name] = block.longint; break;
            case KZEpDialogGetLong: block.longint = longs[name]; break;
            case KZEpDialogSetReal: reals[name] = block.real; break;
            case KZEpDialogGetReal: block.real = reals[name]; break;
            case KZEpDialogSetText: texts[name] = Counted(block.name.text); break;
            case KZEpDialogGetText: WriteCounted(block.name.text, texts[name]); break;
            case KZEpDialogNewStringArray: lists[name].clear(); break;
            case KZEpDialogSetArrayText: SetListText(name, block); break;
            case KZEpDialogGetArrayText: GetListText(name, block); break;
            case KZEpDialogFillArrayFromResource: filledFrom[name] = block.number3; break;
            case KZEpDialogEnableButton: enabled[name] = block.flag1 != 0; break;
            case KZEpDialogShowByVariable: shown[name] = block.number2 != 0; break;
            case KZEpConfirm: Confirm(block); break;
            default: break;
        }
    }
    void Play(EntryParamBlock& block) {
        // With no rounds left the user cancels, so a dialog that runs until it is finished still
        // ends. The round is a copy, which lets it be popped before its act runs.
        Round round = rounds.empty() ? Round{{}, "bCancel", true, true} : rounds.front();
        if (!rounds.empty()) rounds.pop_front();
        // The act comes before the results are written, so the chart finds the changed variables
        // when the run returns.
        if (round.act) round.act(*this);
        WriteCounted(block.alpha, round.object);
        block.flag1 = round.cancelled ? 1 : 0;
        block.flag2 = round.finished ? 1 : 0;
    }
    void Confirm(EntryParamBlock& block) {
        // number1 carries a 32-bit reference to the question's counted text, not a number.
        asked.push_back(
            Counted(static_cast<uint8_t*>(Ref32<void>::FromValue(block.number1).Get())));
        const bool yes = !confirmations.empty() && confirmations.front();
        if (!confirmations.empty()) confirmations.pop_front();
        block.number2 = yes ? 1 : 0;
    }
    void SetListText(const std::string& name, const EntryParamBlock& block) {
        std::vector<std::string>& list = lists[name];
        const std::string text = Counted(block.name.text);
        // Position 1000 appends, however long the list is. Other positions count from 1 and
        // replace an existing item; one outside the list is ignored.
        if (block.number2 == 1000) {
            list.push_back(text);
        } else if (block.number2 >= 1 && static_cast<size_t>(block.number2) <= list.size()) {
            list[static_cast<size_t>(block.number2 - 1)] = text;
        }
    }
    void GetListText(const std::string& name, EntryParamBlock& block) {
        const std::vector<std::string>& list = lists[name];
        // With two items, position 2 reads list[1], while 0 and 3 give an empty text.
        const bool inside = block.number2 >= 1 && static_cast<size_t>(block.number2) <= list.size();
        WriteCounted(block.name.text, inside ? list[static_cast<size_t>(block.number2 - 1)] : "");
    }
};

}  // namespace kz::chart::test
