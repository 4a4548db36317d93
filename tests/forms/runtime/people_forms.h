// People with their children, the subrecords of a subtable field, and the person's form that
// lists them in place, for the tests that enter subrecords in the rows of an included list or
// show them there.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kz::test {

// The table, as an entry of an application's list of tables.
inline constexpr std::string_view kPeopleTable = R"(  - name: People
    fields:
      - {name: Name, type: alpha}
      - name: Kids
        type: subtable
        fields:
          - {name: Kid, type: alpha}
        forms: [forms/kid_row.yaml]
    forms: [forms/person.yaml]
    input form: Person
)";

// The person's form: the name, the list of children, a button bOrder that orders them by name,
// Cancel and Save. The list's rows, of the subtable's own form, are 20 high below a header band of
// 20. The methods given are the form's and the child's cell's, which runs for event 20.
inline std::map<std::string, std::string> PeopleForms(std::string_view formMethod,
                                                      std::string_view cellMethod) {
    return {{"forms/person.yaml", R"(name: Person
look: 2
method: person.txt
objects:
  - {field: Name, label: "Name:", width: 120}
  - name: kids
    label: "Children:"
    included list: {subtable: Kids, list form: Kid row, rows: entered}
    width: 200
    height: 100
buttons:
  - {button: bOrder, title: Order, method: order.txt}
  - {button: bCancel, title: Cancel, action: cancel}
  - {default button: bOK, title: Save, action: accept}
)"},
            {"forms/kid_row.yaml", R"(name: Kid row
bands: [20, 40, 40]
objects:
  - {text: Child, at: [2, 6], style: bold}
  - {field: Kid, at: [21, 6], width: 70, method: kid_cell.txt, events: 1048576}
)"},
            {"forms/person.txt", std::string(formMethod)},
            {"forms/kid_cell.txt", std::string(cellMethod)},
            {"forms/order.txt", "OrderSubrecords([People]Kids; [People]Kids.Kid)\n"}};
}

}  // namespace kz::test
