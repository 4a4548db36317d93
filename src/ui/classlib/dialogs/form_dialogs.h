// The class library's plain dialogs on engine forms: what they show and answer is the forms'
// own business ("xp_Ask", "xp_Alert" and "xp_Confirm" of the program's resources), so their
// controllers add nothing to the form controller.
//
//   ConfirmDialog confirm(0);
//   if (confirm.DoModal(0) == 1) ...   // accepted; yields while it runs
#pragma once

#include <cstdint>

#include "api/bridge/controller/form_controller.h"

namespace kz {

// The mode is kept for the dialogs' callers; the forms read nothing of it.
class PlainFormDialog : public FormController {
public:
    PlainFormDialog(const char* formName, int32_t mode)
        : FormController(nullptr, formName), mode_(mode) {}
    int32_t GetMode() const { return mode_; }

private:
    int32_t mode_;
};

class AskDialog final : public PlainFormDialog {
public:
    explicit AskDialog(int32_t mode) : PlainFormDialog("xp_Ask", mode) {}
};

class AlertDialog final : public PlainFormDialog {
public:
    explicit AlertDialog(int32_t mode) : PlainFormDialog("xp_Alert", mode) {}
};

class ConfirmDialog final : public PlainFormDialog {
public:
    explicit ConfirmDialog(int32_t mode) : PlainFormDialog("xp_Confirm", mode) {}
};

}  // namespace kz
