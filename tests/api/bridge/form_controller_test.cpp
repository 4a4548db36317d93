// What a form controller sends for its dialog, and which of its operations the engine's answers
// and events reach, seen by a stand-in for the engine that records every call and answers as the
// test scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "api/bridge/bridge_call.h"
#include "api/bridge/controller/form_controller.h"
#include "api/engine_bridge.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/date.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/pictures/picture_value.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {
namespace {

// Drives form controllers through their modal run, their event procedures and their setters, with
// a plain callback in the engine's place. The callback copies the parameter block as it was sent,
// writes the scripted answer into the live block, and stores the copy in the ScriptedEngine that
// the global Engine points to. Probe turns the controller's virtual operations into strings, so a
// test compares two trails: what reached the engine and what reached the controller. A controller
// already calls the engine while it is being constructed, so the fixture's globals have to be in
// place first, and a pointer into the recorded calls holds only until the next call.
constexpr int32_t kDialog = 0x1234;

struct Recorded {
    // Kept as the callback receives it, which is the negated KZEp constant; readers negate it
    // again before comparing.
    int32_t selector;
    // The block before any answer was written, so it shows what the controller sent and never what
    // the engine replied.
    EntryParamBlock block;
    KZRect rect;  // what +276 pointed at, for the selectors that pass a rectangle
};

// One round of the dialog as the engine answers it: the object, and whether it ended the window.
struct Round {
    std::string object;
    bool ended = false;
    bool cancelled = false;
};

struct ScriptedEngine {
    std::vector<Recorded> calls;
    // The last value stored for the dialog. It is not reset when a controller dies, which lets a
    // test look up a stale address.
    int32_t userLong = 0;
    bool opens = true;
    std::deque<Round> rounds;
    KZRect objectRect{};
    // Size of the last picture handle received; -1 means that no picture with a handle has arrived
    // since the value was set.
    int32_t handleSize = -1;
    std::string handleText;
    std::vector<std::string> elementTexts;  // what each SetArrayTextHandle carried

    // Takes the positive KZEp constant, while the record holds the negative one.
    int Count(int32_t selector) const {
        int count = 0;
        for (const Recorded& call : calls) count += call.selector == -selector ? 1 : 0;
        return count;
    }
    std::vector<int32_t> Selectors() const {
        std::vector<int32_t> selectors;
        for (const Recorded& call : calls) selectors.push_back(-call.selector);
        return selectors;
    }
    // Answers the first matching call, not the latest. The pointer goes into the vector, so
    // another recorded call or a clear can leave it dangling; tests finish reading a block before
    // they make the controller act again.
    const Recorded* Find(int32_t selector) const {
        for (const Recorded& call : calls)
            if (call.selector == -selector) return &call;
        return nullptr;
    }
};

// The callback is a plain function pointer with no context argument, so it reaches the current
// test's script through this global.
ScriptedEngine* Engine = nullptr;

// Writes a length byte followed by the characters without a terminator: "bOK" becomes 3, 'b', 'O',
// 'K'. Callers keep the text short enough for the slot and for a one-byte length.
void PutAlpha(EntryParamBlock& block, const std::string& text) {
    block.alpha[0] = static_cast<uint8_t>(text.size());
    std::memcpy(block.alpha + 1, text.data(), text.size());
}

void Answer(int32_t selector, EntryParamBlock& block, Recorded& call) {
    // Formed for whatever selector comes in, though number2 is a plain number in many of them. It
    // may be dereferenced only in the cases where number2 really carries a rectangle's address.
    auto* rect = static_cast<KZRect*>(Ref32<void>::FromValue(block.number2).Get());
    switch (-selector) {
        case KZEpDialogNew: block.number1 = kDialog; break;
        // Set and get work as a pair: the controller stores its own address here, and the lookup
        // by dialog reads it back.
        case KZEpDialogSetUserLong: Engine->userLong = block.number2; break;
        case KZEpDialogGetUserLong:
            // A dialog other than kDialog answers 0, so an event for kDialog + 1 leads to no
            // controller.
            block.number2 = block.number1 == kDialog ? Engine->userLong : 0;
            break;
        case KZEpDialogOpen:
            // The block holds only the rectangle's address, so its contents are copied while the
            // call is still running.
            if (rect != nullptr) call.rect = *rect;
            // A zero in number1 is how a failed opening is reported.
            block.number1 = Engine->opens ? kDialog : 0;
            break;
        // The source of the page number 2 in the logged "changed", "accept" and "mouse" entries.
        case KZEpDialogGetPage: block.number2 = 2; break;
        case KZEpDialogGetObjectRect:
            if (rect != nullptr) *rect = Engine->objectRect;
            break;
        case KZEpDialogSetTextHandle:
            // The bytes are copied out during the call because the recorded block keeps only a
            // reference to the handle. The length comes from the handle's size, as the text has no
            // terminator.
            if (Handle handle = static_cast<Handle>(block.reference.Get()))
                Engine->handleText.assign(reinterpret_cast<const char*>(*handle),
                                          toolbox::GetHandleSize(handle));
            break;
        case KZEpDialogSetArrayTextHandle:
            // Appends instead of overwriting, so the order and the number of elements sent can be
            // checked.
            if (Handle handle = static_cast<Handle>(block.reference.Get()))
                Engine->elementTexts.emplace_back(reinterpret_cast<const char*>(*handle),
                                                  toolbox::GetHandleSize(handle));
            break;
        case KZEpDialogGetArrayTextHandle:
            if (Handle handle = static_cast<Handle>(block.reference.Get())) {
                // The handle belongs to the controller and is resized in place to exactly five
                // bytes; the copy is made only if the resize succeeded.
                if (toolbox::SetHandleSize(handle, 5) == kNoError) std::memcpy(*handle, "fifth", 5);
            }
            break;
        case KZEpDialogFromWindow: block.number1 = kDialog; break;
        case KZEpDialogGetTextHandle:
            // A new handle on each call, four bytes long without a terminator, so the reader has
            // to take the length from the handle.
            block.reference =
                Ref32<void>(static_cast<void*>(toolbox::CopyPointerToHandle("kept", 4)));
            break;
        case KZEpDialogSetArrayPicture:
        case KZEpDialogSetPicture:
            // The size is read as the engine sees it, with whatever the controller has appended to
            // the picture.
            if (Handle handle = static_cast<Handle>(block.reference.Get()))
                Engine->handleSize = toolbox::GetHandleSize(handle);
            break;
        case KZEpDialogRun: {
            // A run beyond the last scripted round gets an error result, and the block's object
            // name and flags stay as they were sent.
            if (Engine->rounds.empty()) {
                block.result = KZResultNotAvailable;
                break;
            }
            // Copied before pop_front, which destroys the element in the queue.
            const Round round = Engine->rounds.front();
            Engine->rounds.pop_front();
            PutAlpha(block, round.object);
            // The window's ending goes in flag2 and the cancelling in flag1, so {"bOK", true,
            // false} sends flag2 = 1 and flag1 = 0.
            block.flag2 = round.ended ? 1 : 0;
            block.flag1 = round.cancelled ? 1 : 0;
            break;
        }
        // Other selectors are recorded all the same, but their block goes back unchanged.
        default: break;
    }
}

// The order matters: the block is copied before Answer changes it, and the record is stored after
// Answer because the opening's rectangle is filled into it there.
void ScriptedCallback(int32_t selector, EntryParamBlock* block) {
    Recorded call{selector, *block, {}};
    Answer(selector, *block, call);
    Engine->calls.push_back(call);
}

// Remembers which operations ran, in order.
class Probe : public FormController {
public:
    // The log is held by reference and belongs to the test, so the "destroyed" entry can still be
    // read after the controller is gone.
    explicit Probe(std::vector<std::string>& log, const char* form = "Probe")
        : FormController(nullptr, form), log_(log) {}
    ~Probe() override { log_.push_back("destroyed"); }

    bool loads = true;
    // One answer is used up per call of ValidateObjectB; once the queue is empty, validation
    // succeeds. A test therefore scripts only as far as its last refusal needs.
    std::deque<bool> acceptAnswers;

    bool OnLoad() override {
        log_.push_back("load");
        return loads;
    }
    void OnUnload() override { log_.push_back("unload"); }
    bool CanAccept() override {
        log_.push_back("can-accept");
        return true;
    }
    // Reached when the window ends without being cancelled. A false answer sends a modal dialog
    // into another round.
    bool ValidateObjectB(const String& object, int16_t page) override {
        log_.push_back("accept " + object.ToBytes() + " " + std::to_string(page));
        if (acceptAnswers.empty()) return true;
        const bool answer = acceptAnswers.front();
        acceptAnswers.pop_front();
        return answer;
    }
    // Reached in place of ValidateObjectB when the round was cancelled. It always agrees, and the
    // page is left out of the entry.
    bool ValidateObjectA(const String& object, int16_t) override {
        log_.push_back("cancel " + object.ToBytes());
        return true;
    }
    void OnObjectChanged(const String& object, int16_t page) override {
        log_.push_back("changed " + object.ToBytes() + " " + std::to_string(page));
        // Two changes inside one event, enough to tell a batch for the whole event from a batch
        // for each change.
        if (changes) {
            SetLong("vCount", 1);
            SetLong("vCount", 2);
        }
    }
    void Hook8() override { log_.push_back("closing"); }
    void EditUndo() override { log_.push_back("undo"); }
    void EditCut() override { log_.push_back("cut"); }
    void EditCopy() override { log_.push_back("copy"); }
    void EditPaste() override { log_.push_back("paste"); }
    void EditClear() override { log_.push_back("clear"); }
    void EditSelectAll() override { log_.push_back("select-all"); }
    void MenuCommand(int16_t menu, int16_t item) override {
        log_.push_back("menu " + std::to_string(menu) + " " + std::to_string(item));
    }
    void OnKeyEvent17(const String& object, int16_t, const KeyEvent& key) override {
        log_.push_back("key " + object.ToBytes() + " " +
                       std::to_string(static_cast<int>(key.GetCharacter())));
    }
    void OnMouseEvent4(const String& object, int16_t page, int32_t x, int32_t y, uint8_t control,
                       uint8_t command, uint8_t option) override {
        log_.push_back("mouse " + object.ToBytes() + " " + std::to_string(page) + " " +
                       std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(control) +
                       std::to_string(command) + std::to_string(option));
    }

    bool changes = false;

private:
    std::vector<std::string>& log_;
};

// Members are built in order and destroyed in reverse, so the script exists before Engine points
// to it and outlasts that pointer. The same holds for the bridge and TheBridge. Controllers local
// to a test body are gone before any of this is undone.
class FormControllerTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    ScriptedEngine engine;

private:
    ScopedValue<ScriptedEngine*> engine_{Engine, &engine};
    ScopedValue<EngineEntryPoint> callback_{EngineCallback, &ScriptedCallback};
    EngineBridge bridge_{&ScriptedCallback};
    ScopedValue<EngineBridge*> theBridge_{TheBridge, &bridge_};
};

TEST_F(FormControllerTest, AControllerIsFoundThroughItsDialogOnlyWhileItLives) {
    auto* probe = new Probe(log);
    // Construction alone creates the dialog and stores the controller's address in its user long;
    // no window has to be opened.
    EXPECT_EQ(engine.userLong, BridgeCall::AddressValue(probe));
    EXPECT_EQ(FindFormController(kDialog), probe);
    delete probe;
    EXPECT_EQ(FindFormController(kDialog), nullptr) << "the user long still names it";
}

TEST_F(FormControllerTest, AControllerThatRefusesToLoadOpensNothing) {
    Probe probe(log);
    probe.loads = false;
    EXPECT_EQ(probe.DoModal(0), 0);
    // The unload runs even after a refused load, so OnUnload must cope with a load that did not
    // complete.
    EXPECT_EQ(log, (std::vector<std::string>{"load", "unload"}));
    EXPECT_EQ(engine.Count(KZEpDialogOpen), 0);
    EXPECT_EQ(engine.Count(KZEpDialogClose), 0);
    // With no window to close, the dialog's variables are cleared explicitly; a run that did open
    // closes its window instead.
    EXPECT_EQ(engine.Count(KZEpDialogClearVariables), 1);
}

TEST_F(FormControllerTest, AFailedOpeningClearsTheVariablesAndEndsCancelled) {
    Probe probe(log);
    engine.opens = false;
    // The load succeeds here and the opening answers dialog 0, yet the caller sees the same 0 as
    // after a refused load or a cancelled run.
    EXPECT_EQ(probe.DoModal(0), 0);
    EXPECT_EQ(engine.Count(KZEpDialogRun), 0);
    EXPECT_EQ(engine.Count(KZEpDialogClearVariables), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"load", "unload"}));
}

// The place set before the run opens the window; a modal dialog is of kind 5, and the form
// window's own kind travels at +308.
TEST_F(FormControllerTest, TheOpeningCarriesTheFormThePlaceAndTheKind) {
    Probe probe(log, "EditEngineObject");
    probe.MoveWindow(40, 30, 200, 100);
    probe.SetTitle(Text255("Rename"));
    // A single round that ends uncancelled. Since validation agrees by default, DoModal returns 1
    // after one run.
    engine.rounds = {{"bOK", true, false}};
    EXPECT_EQ(probe.DoModal(0), 1);
    const Recorded* open = engine.Find(KZEpDialogOpen);
    ASSERT_NE(open, nullptr);
    const EntryParamBlock& block = open->block;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.name.text + 1), block.name.text[0]),
              "EditEngineObject");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.alpha + 1), block.alpha[0]),
              "Rename");
    EXPECT_EQ(block.number3, 5);
    EXPECT_EQ(block.integer, 1);
    // The dialog made at construction travels along, so the window opens on the dialog that
    // already holds the variables and the user long.
    EXPECT_EQ(block.number4, kDialog);
    EXPECT_EQ(block.flag1, 1);
    EXPECT_EQ(block.flag2, 1);
    EXPECT_EQ(block.longint, static_cast<int32_t>("5656"_code));
    EXPECT_EQ(open->rect.left, 40);
    EXPECT_EQ(open->rect.top, 30);
    // MoveWindow takes a position and a size while the engine gets edges: 40 + 200 = 240 on the
    // right and 30 + 100 = 130 at the bottom.
    EXPECT_EQ(open->rect.right, 240);
    EXPECT_EQ(open->rect.bottom, 130);
}

// A refused validation keeps the dialog running; a name beginning with "+" is no object's, but the
// window's ending still goes through validation.
TEST_F(FormControllerTest, TheRunGoesOnUntilValidationLetsItEnd) {
    Probe probe(log);
    probe.acceptAnswers = {false, true};
    engine.rounds = {{"vName", false, false}, {"bOK", true, false}, {"+++", true, false}};
    EXPECT_EQ(probe.DoModal(0), 1);
    // Round one changes vName and does not end. Round two ends on bOK, but the first scripted
    // answer is false, so the dialog runs again. Round three logs no "changed" for "+++", is
    // validated with true, and only then is CanAccept asked, once.
    EXPECT_EQ(log,
              (std::vector<std::string>{"load", "changed vName 2", "changed bOK 2", "accept bOK 2",
                                        "accept +++ 2", "can-accept", "unload"}));
    EXPECT_EQ(engine.Count(KZEpDialogRun), 3);
    EXPECT_EQ(engine.Count(KZEpDialogClose), 1);
    // A window that was opened is closed, and the separate clearing of variables is left to runs
    // that never opened.
    EXPECT_EQ(engine.Count(KZEpDialogClearVariables), 0);
}

TEST_F(FormControllerTest, ACancelledRunAnswersZeroAndIsNotAccepted) {
    Probe probe(log);
    engine.rounds = {{"bCancel", true, true}};
    EXPECT_EQ(probe.DoModal(0), 0);
    // The change is still reported first; then the cancelling validation runs, and CanAccept is
    // skipped altogether.
    EXPECT_EQ(log,
              (std::vector<std::string>{"load", "changed bCancel 2", "cancel bCancel", "unload"}));
}

// Changes before the dialog opens send no batch; on an open one, two changes in one event open one
// batch, which the end of the event closes.
TEST_F(FormControllerTest, ChangesOfOneEventMakeOneBatch) {
    Probe probe(log);
    // Sent at once as a lone SetLong, which is the first entry of the sequence checked below.
    probe.SetLong("vCount", 0);
    EXPECT_EQ(engine.Count(KZEpDialogBeginChanges), 0);
    probe.changes = true;
    engine.rounds = {{"vName", true, false}};
    EXPECT_EQ(probe.DoModal(0), 1);
    std::vector<int32_t> batch;
    // Only the batch selectors and SetLong are kept, so other traffic of the run cannot disturb
    // the comparison.
    for (int32_t selector : engine.Selectors()) {
        if (selector == KZEpDialogBeginChanges || selector == KZEpDialogEndChanges ||
            selector == KZEpDialogSetLong)
            batch.push_back(selector);
    }
    // The batch opens just before the first change made inside the event, the second change joins
    // it, and one EndChanges follows both.
    EXPECT_EQ(batch,
              (std::vector<int32_t>{KZEpDialogSetLong, KZEpDialogBeginChanges, KZEpDialogSetLong,
                                    KZEpDialogSetLong, KZEpDialogEndChanges}));
}

// The menu goes in the upper 16 bits and the item in the lower: menu 262, item 3 gives 262 * 65536
// + 3 = 17170435. The item must not be negative, because its sign extension would overwrite the
// menu's bits.
KZEventRecord MenuEvent(int16_t menu, int16_t item) {
    return {.what = 0, .message = (int32_t{menu} << 16) | item};
}

TEST_F(FormControllerTest, MenuEventsReachTheEditOperationsOrTheMenuCommand) {
    Probe probe(log);
    // A zero length byte: the event names no object, which menu events do not need.
    const uint8_t none[] = {0};
    // A null entry means that nothing at all may run. Menu 262 is kept for editing, so its items 2
    // and 8 do not fall through to MenuCommand, and neither does the empty choice of menu 0.
    const struct {
        int16_t menu;
        int16_t item;
        const char* reached;
    } cases[] = {
        {262, 1, "undo"},       {262, 2, nullptr}, {262, 3, "cut"},        {262, 4, "copy"},
        {262, 5, "paste"},      {262, 6, "clear"}, {262, 7, "select-all"}, {262, 8, nullptr},
        {300, 2, "menu 300 2"}, {0, 0, nullptr},
    };
    for (const auto& [menu, item, reached] : cases) {
        log.clear();
        KZEventRecord event = MenuEvent(menu, item);
        // Code 18 takes the menu route. The answer is 0 whether or not an operation was reached,
        // so the log is the only evidence.
        EXPECT_EQ(ControllerEventProcedure(kDialog, &event, none, 18), 0);
        EXPECT_EQ(log, reached ? std::vector<std::string>{reached} : std::vector<std::string>{})
            << menu << " " << item;
    }
}

// The point comes in the object's own coordinates, with the control, command and option keys.
TEST_F(FormControllerTest, ClicksAndKeysReachTheirOperations) {
    Probe probe(log);
    // Subtracted from the click: 60 - 50 = 10 across and 25 - 20 = 5 down, logged as "10,5". The
    // two modifier bits set below come out as control and command without option, "110".
    engine.objectRect = {.top = 20, .left = 50, .bottom = 40, .right = 150};
    const uint8_t list[] = {5, 'l', 'T', 'y', 'p', 'e'};
    KZEventRecord click{.what = 1, .whereV = 25, .whereH = 60, .modifiers = 0x1000 | 0x0100};
    EXPECT_EQ(ControllerEventProcedure(kDialog, &click, list, 0x0104), 0);
    // The character code of 'q' is 113, which is the number in the logged key entry.
    KZEventRecord key{.what = 3, .message = 'q'};
    EXPECT_EQ(ControllerEventProcedure(kDialog, &key, list, 17), 0);
    KZEventRecord other{.what = 0};
    // Code 99 belongs to no operation and has to be ignored without an entry, so the log ends with
    // two.
    EXPECT_EQ(ControllerEventProcedure(kDialog, &other, list, 99), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"mouse lType 2 10,5 110", "key lType 113"}));
    const Recorded* rect = engine.Find(KZEpDialogGetObjectRect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->block.alpha[0], 5);
    EXPECT_EQ(rect->block.number1, kDialog);

    log.clear();
    // The same key event as before with only the dialog changed, so an empty log can come only
    // from the failed lookup.
    EXPECT_EQ(ControllerEventProcedure(kDialog + 1, &key, list, 17), 0);
    EXPECT_TRUE(log.empty()) << "another dialog's event";
}

// The engine took the event and the window is done: the validation lets it end, so the controller
// closes the dialog and deletes itself inside the procedure.
TEST_F(FormControllerTest, AModelessDialogThatEndsDeletesItsController) {
    // No pointer is kept, because any use of it after the ending would touch a deleted object.
    new Probe(log);  // deletes itself when its dialog closes
    KZEventRecord event{.what = 1};
    // Not the dialog's event: nothing happens.
    EXPECT_EQ(ModelessEventProcedure(kDialog, &event), 0);
    EXPECT_TRUE(log.empty());
    // The answer to the procedure's own DoEvent is scripted by the callback below.
    ScopedValue<EngineEntryPoint> answering(EngineCallback,
                                            [](int32_t selector, EntryParamBlock* block) {
                                                // Recording comes first, so the stored call shows
                                                // the event as it was sent and the answer is written
                                                // only to the live block.
                                                ScriptedCallback(selector, block);
                                                // Other selectors keep their usual scripted answers;
                                                // the lookup through the user long and the page
                                                // number still depend on them.
                                                if (-selector != KZEpDialogDoEvent) return;
                                                block->longint = 1;
                                                block->integer = 1;
                                                PutAlpha(*block, "bDone");
                                                // The same flag that ends a scripted modal round.
                                                // The ending then goes through ValidateObjectB, as
                                                // the "accept" entry shows.
                                                block->flag2 = 1;
                                            });
    EXPECT_EQ(ModelessEventProcedure(kDialog, &event), 1);
    // Unlike the modal run, CanAccept is not asked. The closing hook comes after the unload, and
    // the destruction has to be last, since the earlier entries are calls on the living
    // controller.
    EXPECT_EQ(log, (std::vector<std::string>{"changed bDone 2", "accept bDone 2", "unload",
                                             "closing", "destroyed"}));
    EXPECT_EQ(engine.Count(KZEpDialogCloseModeless), 1);
    EXPECT_EQ(FindFormController(kDialog), nullptr);
}

TEST_F(FormControllerTest, NamesAreCutToTheirSlotAndTitlesChooseTheirObjects) {
    Probe probe(log);
    // Longer than the 80 characters that the name slot takes after its length byte, so the cut has
    // to happen.
    const std::string longName(120, 'v');
    probe.SetString(longName.c_str(), Text255("x"));
    probe.SetObjectTitle("bGo", FormController::TitleOf::ObjectsNamed, Text255("Go"));
    probe.SetObjectTitle("vGo", FormController::TitleOf::ObjectsShowingVariable, Text255("Go"));
    const Recorded* text = engine.Find(KZEpDialogSetText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->block.alpha[0], 80);
    EXPECT_EQ(text->block.alpha[80], 'v');
    // A name copied at its full 120 characters would run into the fields after the slot; a zero
    // here shows that the copy stopped in time.
    EXPECT_EQ(text->block.valueSize, 0) << "nothing written after the slot";
    std::vector<uint8_t> flags;
    for (const Recorded& call : engine.calls)
        if (call.selector == -KZEpDialogSetObjectTitle) flags.push_back(call.block.flag1);
    // The flag tells how the name is to be read: 0 for objects of that name, 1 for objects that
    // show the variable.
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1}));
}

TEST_F(FormControllerTest, APictureGoesWithItsTrailer) {
    Probe probe(log);
    const Handle picture = toolbox::NewHandle(100);
    ASSERT_NE(picture, nullptr);
    // A fill other than zero, so the zeros found in the trailer must have been written by the
    // call.
    std::memset(*picture, 0xEE, 100);
    probe.SetPictureFromHandle("vPicture", picture, 100);
    // The caller's own handle is grown by six bytes, 100 + 6 = 106. Growing may move the block, so
    // the bytes are reached through the handle again afterwards, and the handle stays the caller's
    // to dispose of.
    EXPECT_EQ(engine.handleSize, 106);
    EXPECT_EQ(std::vector<uint8_t>(*picture + 100, *picture + 106), std::vector<uint8_t>(6, 0));
    toolbox::DisposeHandle(picture);
}

// The bound's kind goes at +276; a text of any length goes in a handle that the engine copies, and
// the handle the engine answers becomes the controller's to free.
TEST_F(FormControllerTest, BoundsAndLongTextsTravelInTheirSlots) {
    Probe probe(log);
    probe.SetMaximumReal("vRate", 9.5);
    probe.ClearMinimum("vRate");
    // More than the 255 characters that a length byte can count, so the text has to go by handle
    // to arrive whole.
    const std::string longText(300, 'x');
    WideHandleString text;
    text.SetCText(longText.c_str(), TextEncoding::Mac);
    probe.SetTextThroughHandle("vNotes", text);
    Text255 kept;
    probe.GetTextThroughHandle("vNotes", kept);
    const Recorded* maximum = engine.Find(KZEpDialogSetMaximum);
    const Recorded* minimum = engine.Find(KZEpDialogSetMinimum);
    ASSERT_TRUE(maximum != nullptr && minimum != nullptr);
    // Kind 1 marks a bound that is a real number; clearing a bound sends the same selector as
    // setting one, but with kind 5.
    EXPECT_EQ(maximum->block.number2, 1);
    // EXPECT_EQ binds its arguments by reference, which a field of a packed struct may not allow,
    // so the value is copied first.
    const double rate = maximum->block.real;  // the block is packed
    EXPECT_EQ(rate, 9.5);
    EXPECT_EQ(minimum->block.number2, 5);
    EXPECT_EQ(engine.handleText, longText);
    EXPECT_EQ(kept.ToBytes(), "kept");
}

TEST_F(FormControllerTest, WindowKindsFollowTheStyle) {
    using enum WindowBoxes;
    // For style 5 the boxes alone decide: both 8, zoom 12, resize 0, and none or just a close box
    // 4. Style 6 gives 722 without boxes and 734 with close and resize, while a zoom box alone
    // changes nothing. Style 9 is not known and gives -1.
    const struct {
        int16_t style;
        WindowBoxes boxes;
        int16_t kind;
    } cases[] = {
        {1, None, 1},
        {2, None, 5},
        {3, None, 2},
        {4, Resizable | Zoomable, 3},
        {5, Resizable | Zoomable, 8},
        {5, Zoomable, 12},
        {5, Resizable, 0},
        {5, None, 4},
        {5, Closable, 4},
        {6, None, 722},
        {7, Closable, 726},
        {6, Closable | Resizable, 734},
        {6, Zoomable, 722},
        {9, Closable | Resizable, -1},
    };
    for (const auto& [style, boxes, kind] : cases) {
        // A new controller for each row, so a kind left by the previous row cannot pass for the
        // expected one.
        Probe probe(log);
        probe.SetWindowKind(style, boxes, 0);
        EXPECT_EQ(probe.GetWindowKind(), kind) << style << " " << static_cast<int>(boxes);
    }
}

TEST_F(FormControllerTest, ItemsTakeFreePlacesWithinTheTable) {
    Probe probe(log);
    // Opens places 1 and 2; counting starts at 1, so 0 and 3 are both outside.
    probe.AddItems(2);
    auto* first = new BaseObject;
    EXPECT_EQ(probe.CreateItem(1, first), first);
    // A refusal must leave the object alone and with the caller, since this same one is offered
    // three times in vain and placed at the end.
    auto* refused = new BaseObject;
    EXPECT_EQ(probe.CreateItem(1, refused), nullptr) << "taken";
    EXPECT_EQ(probe.CreateItem(0, refused), nullptr);
    EXPECT_EQ(probe.CreateItem(3, refused), nullptr);
    EXPECT_EQ(probe.GetItem(1), first);
    EXPECT_EQ(probe.GetItem(3), nullptr);
    // Empties the place without moving the table's limits, so number 1 can be taken again.
    probe.DeleteItem(1);
    EXPECT_EQ(probe.GetItem(1), nullptr);
    EXPECT_EQ(probe.CreateItem(1, refused), refused) << "free again";
}

// A date goes at +298 as day, month and year; as a bound it goes with the date kind, 4, at +276.
TEST_F(FormControllerTest, DatesAndTheirBoundsTravelWithTheirKind) {
    Probe probe(log);
    probe.SetDate("vDue", Date{24, 12, 2026});
    probe.SetMaximumDate("vDue", Date{31, 12, 2026});
    probe.SetMinimumDate("vDue", Date{1, 1, 2026});
    // The kind is 0 for a plain date, as the setter puts nothing in that slot; only the bounds
    // need a kind to say what sort of value follows.
    const struct {
        int32_t selector;
        int32_t kind;
        KZDate date;
    } cases[] = {
        {KZEpDialogSetDate, 0, {24, 12, 2026}},
        {KZEpDialogSetMaximum, 4, {31, 12, 2026}},
        {KZEpDialogSetMinimum, 4, {1, 1, 2026}},
    };
    for (const auto& [selector, kind, date] : cases) {
        const Recorded* call = engine.Find(selector);
        ASSERT_NE(call, nullptr) << selector;
        EXPECT_EQ(call->block.number2, kind) << selector;
        // Copied out of the packed block, then compared byte by byte with the expected date.
        const KZDate sent = call->block.date;
        EXPECT_EQ(std::memcmp(&sent, &date, sizeof date), 0) << selector;
        EXPECT_EQ(call->block.alpha[0], 4) << selector;
    }
}

// Building a list again in the same variable disposes of the first; every list still held goes
// when the dialog closes.
TEST_F(FormControllerTest, StructureListsAreHeldOnceAndDisposedOfAtTheClose) {
    Probe probe(log);
    // Drops the calls made by the constructor, so the sequence below holds nothing but list
    // traffic.
    engine.calls.clear();
    const uint8_t filter[] = {30, 7, 5, 0};
    const FieldListOptions options{.table = 3,
                                   .typeFilter = filter,
                                   .flagA = 1,
                                   .option = 2,
                                   .flagB = 1,
                                   .expand = 1,
                                   .view = StructureView::Virtual};
    EXPECT_TRUE(probe.FillFieldList("vFields", options));
    EXPECT_TRUE(probe.FillFieldList("vFields", options));
    EXPECT_TRUE(probe.FillFieldList("vOther", options));
    const std::vector<int32_t> built = engine.Selectors();
    // The first list is built directly. The second one for vFields disposes of the old list before
    // building, and vOther has nothing to dispose of.
    EXPECT_EQ(built,
              (std::vector<int32_t>{KZEpDialogBuildStructureList, KZEpDialogDisposeList,
                                    KZEpDialogBuildStructureList, KZEpDialogBuildStructureList}));
    // A reference into the recorded calls, so it has to be read to the end before the clear that
    // follows.
    const EntryParamBlock& block = engine.Find(KZEpDialogBuildStructureList)->block;
    EXPECT_EQ(block.table, 3);
    EXPECT_EQ(block.field, 2);
    EXPECT_EQ(block.flag1, 1);
    EXPECT_EQ(block.flag2, 1);
    // The filter goes by address and is not copied into the block, so the caller's array must live
    // through the call.
    EXPECT_EQ(block.number2, BridgeCall::AddressValue(filter));
    EXPECT_EQ(block.number3, 1);
    // 911 stands for the virtual view in this slot; the real view sends 0.
    EXPECT_EQ(block.number4, 911);

    // The disposal caused by the rebuilt vFields is dropped, so only those of the closing are
    // counted.
    engine.calls.clear();
    engine.rounds = {{"bOK", true, false}};
    EXPECT_EQ(probe.DoModal(0), 1);
    std::vector<std::string> disposed;
    for (const Recorded& call : engine.calls) {
        if (call.selector == -KZEpDialogDisposeList)
            disposed.emplace_back(reinterpret_cast<const char*>(call.block.alpha + 1),
                                  call.block.alpha[0]);
    }
    // Three lists were built but two are disposed of here, because the first vFields list went
    // when it was replaced.
    EXPECT_EQ(disposed, (std::vector<std::string>{"vFields", "vOther"}));
}

TEST_F(FormControllerTest, AListSelectionComesBackFromItsSlots) {
    Probe probe(log);
    ScopedValue<EngineEntryPoint> answering(
        EngineCallback, [](int32_t selector, EntryParamBlock* block) {
            ScriptedCallback(selector, block);
            if (-selector != KZEpDialogGetListSelection) return;
            block->table = 2;
            block->field = 7;
            const int32_t item = 5;
            // The slot is typed as a reference but carries an item number here, so its four bytes
            // are written raw instead of making a pointer out of 5.
            std::memcpy(static_cast<void*>(&block->reference), &item, 4);
        });
    probe.SelectListField("vFields", 2, 6, 4, StructureView::Real);
    const ListSelection selection = probe.GetListSelection("vFields", StructureView::Virtual);
    EXPECT_EQ(selection.table, 2);
    EXPECT_EQ(selection.field, 7);
    EXPECT_EQ(selection.item, 5);
    const EntryParamBlock& select = engine.Find(KZEpDialogSelectListField)->block;
    EXPECT_EQ(select.table, 2);
    EXPECT_EQ(select.field, 6);
    // The same slot in the other direction: the item to select, 4, is sent as the reference's
    // plain value.
    EXPECT_EQ(select.reference.Value(), 4);
    EXPECT_EQ(select.number4, 0);
    EXPECT_EQ(engine.Find(KZEpDialogGetListSelection)->block.number4, 911);
}

// Notes its load and its end; the palette answers the events itself.
class LoggingPalette final : public FloatingPalette {
public:
    LoggingPalette(FormController& owner, const String& area, PaletteAreaEvent& record,
                   std::vector<std::string>& log)
        : FloatingPalette(&owner, area, &record), log_(log) {}
    ~LoggingPalette() override { log_.push_back("palette gone"); }
    // Takes the place of the palette's own initialising, so the log shows that the area's first
    // event got through to the new palette.
    void OnAreaInit(int32_t, int32_t) override { log_.push_back("loaded"); }

private:
    std::vector<std::string>& log_;
};

class AreaProbe final : public Probe {
public:
    using Probe::Probe;
    // Called when an area initialises. The controller holds the palette returned here until the
    // area is released.
    FloatingPalette* CreateAreaPane(const String& area, PaletteAreaEvent& record) override {
        areaLog.push_back("made for " + area.ToBytes());
        return new LoggingPalette(*this, area, record, areaLog);
    }
    // A palette writes here even from its destructor, so it has to be released while the probe is
    // still alive.
    std::vector<std::string> areaLog;
};

TEST_F(FormControllerTest, AnAreaPaletteLivesFromTheAreasLoadToItsRelease) {
    AreaProbe probe(log);
    // Stands for the engine's storage for the area: 0 means no palette yet, and the procedure
    // writes and clears it through the pointer.
    int32_t reference = 0;
    uint8_t name[] = {6, 'v', 'C', 'h', 'a', 'r', 't'};
    // The order is top, left, bottom, right, so the area is 80 wide and 50 high.
    KZRect rect{0, 0, 50, 80};
    KZAreaEvent event{.what = KZAreaInitialise};
    AreaProcedure(&reference, name, &rect, &event);
    ASSERT_NE(reference, 0) << "the palette's address is kept in the area's reference";
    FloatingPalette* palette = FindAreaPane(reference);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetWidth(), 80) << "placed at the area's rectangle";

    constexpr int16_t kUnknownEvent = 99;
    // A fresh record for each event, so the modifiers read afterwards can only be this call's
    // answer.
    event = {.what = kUnknownEvent};
    AreaProcedure(&reference, name, &rect, &event);
    const int16_t answer = event.modifiers;  // the packed record is read by value
    EXPECT_EQ(answer, palette_answer::kNotTaken) << "the answer reaches the engine";
    // Near a real palette but not one, so it has to be matched against the panes held and not
    // simply followed as a pointer.
    int32_t forged = reference + 16;
    EXPECT_EQ(FindAreaPane(forged), nullptr);
    event = {.what = kUnknownEvent};
    AreaProcedure(&forged, name, &rect, &event);
    const int16_t unanswered = event.modifiers;
    EXPECT_EQ(unanswered, 0) << "an address that no controller holds is nobody's";

    event = {.what = KZAreaRelease, .message = palette_answer::kForcedClose};
    AreaProcedure(&reference, name, &rect, &event);
    EXPECT_EQ(reference, 0);
    EXPECT_EQ(probe.areaLog,
              (std::vector<std::string>{"made for vChart", "loaded", "palette gone"}));
    // The palette is already destroyed, so its pointer serves only as an address to look for and
    // must not be dereferenced.
    EXPECT_FALSE(probe.HoldsAreaPane(palette));
}

TEST_F(FormControllerTest, SettingAnAreaProcedureBindsTheDefaultOneWhenNoneIsGiven) {
    Probe probe(log);
    probe.SetAreaProcedure("vChart", nullptr);
    const Recorded* bound = engine.Find(KZEpDialogBindAreaProc);
    ASSERT_NE(bound, nullptr);
    // The procedure travels as a 32-bit address in longint, so a null argument has to be replaced
    // before the call is made.
    EXPECT_EQ(bound->block.longint,
              BridgeCall::AddressValue(reinterpret_cast<void*>(&AreaProcedure)));
    EXPECT_EQ(bound->block.alpha[0], 6);
}

// Owns the handle behind a resource file and frees it even when an ASSERT leaves the test early.
// It is declared before the file that uses it, so the file is destroyed first.
struct ImageHandle {
    ~ImageHandle() { HandleManager::DisposeHandle(handle); }
    Handle handle = HandleManager::NewEmptyHandle();
};

TEST_F(FormControllerTest, TheKeyTableComesFromItsResourceAndIsSearchedByCommand) {
    ImageHandle image;
    PackedResourceFile file(image.handle, PackedImage::Create);
    ByteWriter keys(kNativeOrder);
    // The resource starts with a 16-bit count, followed by six bytes per entry: a 32-bit command
    // and two single bytes. Two entries make 2 + 2 * 6 = 14 bytes, and the count must match the
    // entries written.
    keys.I16(2);
    for (const int32_t command : {410, 420}) {
        keys.I32(command);
        keys.U8('K');
        keys.U8(0x80);
    }
    ASSERT_EQ(file.AddResource("XKEY"_code, 5, nullptr, keys.View().data(),
                               static_cast<int32_t>(keys.Size())),
              5);
    Probe probe(log);
    EXPECT_EQ(probe.FindKeyEntry(410), nullptr);
    probe.LoadKeyTable(file, 5);
    ASSERT_NE(probe.FindKeyEntry(420), nullptr);
    EXPECT_EQ(probe.FindKeyEntry(420)->GetCommandId(), 420);
    EXPECT_EQ(probe.FindKeyEntry(430), nullptr);
    // There is no resource 6. The load must notice this before it drops the old table, so that
    // command 410 is still found.
    probe.LoadKeyTable(file, 6);
    EXPECT_NE(probe.FindKeyEntry(410), nullptr) << "a missing resource leaves the table";
}

// Every picture reaches the engine as a handle of its own with the zeroed trailer; one that cannot
// be made clears the variable.
TEST_F(FormControllerTest, PicturesFromResourcesAndValuesGoAsHandlesOfTheirOwn) {
    ImageHandle image;
    PackedResourceFile file(image.handle, PackedImage::Create);
    const std::vector<uint8_t> bytes(100, 0x11);
    ASSERT_EQ(file.AddResource("PICT"_code, 128, nullptr, bytes.data(), 100), 128);
    Probe probe(log);

    probe.SetPictureVariable("vIcon", &file, 128);
    EXPECT_EQ(engine.handleSize, 106);
    // Reset so that a picture handle sent by the next call would show; the size from the previous
    // call would hide it.
    engine.handleSize = -1;
    probe.SetPictureVariable("vIcon", &file, 129);
    EXPECT_EQ(engine.handleSize, -1);
    // The call is still made, with a null reference, so the variable does not go on showing the
    // earlier picture.
    EXPECT_EQ(engine.calls.back().block.reference.Value(), 0);

    PictureValue picture(bytes.data(), 50);
    probe.SetPictureFromValue("vIcon", picture);
    // The 50 bytes of the value plus the six of the trailer. They are added to a copy, because the
    // value's own handle must keep its size and owner.
    EXPECT_EQ(engine.handleSize, 56);
    EXPECT_NE(picture.GetHandle(), nullptr) << "the value keeps its own";

    probe.SetArrayPictureFromResource("aIcons", 3, file, 128);
    EXPECT_EQ(engine.handleSize, 106);
    // For an array element number2 holds the index, here 3, beside the picture's handle.
    EXPECT_EQ(engine.calls.back().block.number2, 3);
}

// Texts of any length travel as handles, one element at a time; the engine fills a handle of the
// controller's with an element's text.
TEST_F(FormControllerTest, TextArraysTakeTextsOfAnyLengthThroughHandles) {
    Probe probe(log);
    const std::string longText(400, 'w');
    WideHandleString first;
    first.SetCText(longText.c_str(), TextEncoding::Mac);
    const Text255 second("short");
    // The list holds pointers to two different string types, and both strings must outlive the
    // call. The array is created once, before its elements are filled.
    probe.SetTextArrayFromList("aNotes", {&first, &second});
    EXPECT_EQ(engine.Count(KZEpDialogNewTextArray), 1);
    EXPECT_EQ(engine.elementTexts, (std::vector<std::string>{longText, "short"}));
    std::vector<int32_t> indexes;
    for (const Recorded& call : engine.calls)
        if (call.selector == -KZEpDialogSetArrayTextHandle) indexes.push_back(call.block.number2);
    // The elements are numbered from 1, in the order of the list.
    EXPECT_EQ(indexes, (std::vector<int32_t>{1, 2}));

    Text255 read;
    probe.GetArrayTextThroughHandle("aNotes", 5, read);
    // The length comes from the size that the engine gave the handle, so exactly five characters
    // are read.
    EXPECT_EQ(read.ToBytes(), "fifth");
    EXPECT_EQ(engine.calls.back().block.number2, 5);
}

}  // namespace
}  // namespace kz
