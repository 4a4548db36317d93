// The form events: what a form's methods run for, as they test it with the event commands. Their
// numbers are the ones a method reads back, and the bits of an object's event mask.
#pragma once

#include <cstdint>

namespace kz {

// Unmasked and During reach every object that has a method, whatever its event mask;
// DoubleClick takes the bit of Click when its own bit is clear.
enum class FormEvent : int16_t {
    Unmasked = 0,
    Load = 1,  // the window opens, and a new record begins
    During = 2,
    BeforeRowSave = 3,  // before a row's related record is saved
    Click = 4,
    HeaderDisplay = 5,  // the header band of a list is drawn, or printed
    PrintedBreak = 6,   // a break area is printed
    PrintedFooter = 7,  // the footer area is printed
    RowDisplay = 8,     // a row of a list is drawn
    ReservedNine = 9,   // raised by nothing; the entry tests still count it
    OutsideCall = 10,
    Activate = 11,
    Deactivate = 12,
    DoubleClick = 13,
    LosingFocus = 14,
    GettingFocus = 15,
    Drop = 16,
    Key = 17,
    MenuItem = 18,
    PluginAreaRequest = 19,
    DataChange = 20,
    DragOver = 21,
    CloseBox = 22,
    PrintedDetail = 23,  // a record's detail area is printed
    Close = 24,
    OwnRecordInFullForm = 25,  // the window's own record opened in the full form
    AfterRowInFullForm = 26,   // after a row was entered in the full form
    Timer = 27,
    AfterKey = 28,
    EndOfEvent = 29,  // at the end of an event, on request; also a resize
};

constexpr FormEvent kFirstFormEvent = FormEvent::Unmasked;
constexpr FormEvent kLastFormEvent = FormEvent::EndOfEvent;

// The number that a running method holds for the event, and the event of such a number. A number
// that names no event stays what it is, and matches none of the members.
constexpr int16_t FormEventNumber(FormEvent event) {
    return static_cast<int16_t>(event);
}
constexpr FormEvent FormEventOfNumber(int16_t number) {
    return static_cast<FormEvent>(number);
}

}  // namespace kz
