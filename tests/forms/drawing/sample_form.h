// A form built in code with an object of every kind and a variable of every display type, with a
// record and variables that give them something to show. Tests and the screen trial draw it.
#pragma once

#include <initializer_list>
#include <string_view>

#include "db/engine/records/record_buffer.h"
#include "db/files/fields.h"
#include "forms/form_object.h"

namespace kz::test {

// Makes a text array the value of the process variable, with that element selected.
void SetTextArrayVariable(std::string_view name, std::initializer_list<std::string_view> texts,
                          int selected);

class SampleForm {
public:
    static constexpr Rect kBounds{0, 0, 600, 760};

    // Sets the variables of the running process that the form shows.
    SampleForm();
    ~SampleForm();
    SampleForm(const SampleForm&) = delete;
    SampleForm& operator=(const SampleForm&) = delete;

    Handle Header() const { return header_; }
    // Page 1, which is the whole form.
    Handle First() const { return first_; }
    const FieldArray& Fields() const { return fields_; }
    const RecordBuffer* Record() const { return record_.get(); }

    // With the values, into the current port.
    void Draw() const;

    // Every object but those that draw nothing of their own and have no border: an invisible
    // button, and a hierarchical pop-up without a live list outside the looks that draw it.
    static bool ShouldShow(const FormObject& object, int look);

private:
    void SetVariables();
    void BuildForm();

    FieldArray fields_;
    RecordPtr record_;
    Handle cellPicture_ = nullptr;
    Handle first_ = nullptr;
    Handle last_ = nullptr;
    Handle header_ = nullptr;
};

}  // namespace kz::test
