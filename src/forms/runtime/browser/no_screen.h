// Form windows of a process without a screen, which serves a browser: their set-up in place of
// the on-screen opening, and their close. Also the titles that a form run as a dialog gives its
// accept and cancel buttons.
#pragma once

namespace kz {

struct FormWindow;

enum class OffscreenPreparation : bool { Open = false, AfterPageChange = true };

// Gives the window an invisible window to draw into, loads its form and code (kept on a page
// change), chooses the page, orders its objects for output and runs the load methods. A form that
// cannot be loaded leaves the window done, cancelled and not opened. Yields: methods run.
void PrepareFormWindowOffscreen(FormWindow& window, OffscreenPreparation preparation);

// For a form run as a dialog: the buttons "bOK" and "bCancel" take the titles the caller gave and
// widen to the left to fit them; "bCancel" moves left by as much as "bOK" grew.
void FitDialogButtons(FormWindow& window);

enum class NoScreenClose : bool { Close = false, PageChange = true };

// Runs the close event's methods and releases the window's form, code lists (not on a page
// change), object chains and invisible window. Yields: methods run.
void CloseFormWindowNoScreen(FormWindow& window, NoScreenClose close);

}  // namespace kz
