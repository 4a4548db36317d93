// A form window on screen over an application of the test's own, written as text: the table People
// [Name alpha, Age longint] with an input form (Name and Age fields) and an output form whose bands
// are a header of 20 pixels, rows of 20 and 5 pixels below them. The window is real: it is drawn on
// the in-memory screen, and its pixels can be read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/files/form_list.h"
#include "forms/runtime/windows/form_window.h"
#include "support/database_fixture.h"

namespace kz::test {

class FormWindowTest : public DatabaseTest {
protected:
    static constexpr Rect kWindowBounds{100, 100, 400, 500};
    static constexpr Rect kNameRect{10, 10, 30, 200};
    static constexpr Rect kAgeRect{40, 10, 60, 100};
    // The output form's bands, from the form's top.
    static constexpr FormMarkers kListBands() { return {20, {}, 40, {}, 45, 45}; }

    // What a test may write otherwise in the forms, as their text says it.
    struct PeopleForms {
        // Of the input form's fields: where Age is, and what else either has.
        std::string ageRect = "[40, 10, 60, 100]";
        std::string nameKeys;
        std::string ageKeys;
        // Of the output form: where its Age column ends, and its bands.
        int listAgeRight = 260;
        std::string bands = "[20, 40, 45]";
    };

    FormWindowTest();
    ~FormWindowTest() override;

    // Closes the window and the application, and opens one with these forms and no records.
    void Rewrite(const PeopleForms& forms);

    // Adds `count` people, named "P0", "P1" and so on, aged 0, 1, ..., and selects them all.
    void AddPeople(int count);

    enum class Mode : bool { Input, List };
    enum class Bars : bool { None, Shown };
    // A new window on the table: the input form over the current record, or the output form over
    // the selection, laid out for its port.
    FormWindow& OpenFormWindow(Mode mode, Bars bars = Bars::None,
                               const Rect& bounds = kWindowBounds);
    FormEventContext& Context() { return context_; }
    FormWindow& Window() { return *window_; }

    // The colour of a pixel of the window, in its port's local coordinates.
    Color PixelAt(Point local) const;

    Handle nameField_ = nullptr;
    Handle ageField_ = nullptr;
    // The output form: the two fields side by side in the detail band.
    Handle listName_ = nullptr;
    Handle listAge_ = nullptr;
    // The input form's header.
    Handle header_ = nullptr;
    static constexpr TableNumber people_ = 1;

private:
    void OpenPeople(const PeopleForms& forms);
    void ClosePeople();

    Handle listHeader_ = nullptr;
    struct WindowDeleter {
        void operator()(FormWindow* window) const;
    };
    std::unique_ptr<FormWindow, WindowDeleter> window_;
    FormEventContext context_;
};

}  // namespace kz::test
