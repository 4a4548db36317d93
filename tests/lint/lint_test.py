#!/usr/bin/env python3
"""Runs the lint on a small tree with one fault of each kind, and on the same tree mended."""

import os
import subprocess
import sys
import tempfile

LINT = sys.argv[1]

LONG_BODY = "".join(f"    total += {n};\n" for n in range(55))
TREE = {
    # Faults.
    "platform/graphics/surface.cpp": '#include "foundation/text/words.h"\n',
    "db/engine/table.cpp": '#include <vector>\n#include "forms/form.h"\n',
    "shell/start.cpp": '#include <SDL.h>\n#include <cstdint>\n#include "other_library.h"\n',
    "language/values.h": "ResultCode Read(int where);\n[[nodiscard]] ResultCode Write(int where);\n"
                         "[[nodiscard]]\nResultCode Flush();\n",
    "language/values.cpp": "void F() {\n    static_cast<void>(Flush());\n    (void)Other();\n"
                           "    DiscardResult(Write(1), \"written again below\");\n}\n",
    "forms/window.cpp": "void F() {\n    toolbox::FrontWindow();\n    TbFrontWindow();\n}\n",
    "../tests/forms/window_test.cpp": "// TbFrontWindow, in a comment.\nvoid T() { kz::TbFrontWindow(); }\n",
    # Allowed.
    "platform/host/display.cpp": "#include <SDL.h>\n#include <unistd.h>\n",
    "components/tcp/socket.cpp": "#include <sys/socket.h>\n",
    "platform/toolbox/windows.h": "void TbFrontWindow();\nnamespace toolbox {\n"
                                  "inline void FrontWindow() {\n    TbFrontWindow();\n}\n}\n",
    "platform/toolbox/window_list.cpp": "void G() { TbFrontWindow(); }\n",
    "../tests/platform/windows_test.cpp": "void T() { TbFrontWindow(); }\n",
    "forms/records.cpp": "void H(Record& record) { record.TbFrontWindow(); }\n",
    "foundation/window/frame.cpp": '#include "ui/toolkit/frame.h"\n',
    "forms/form.cpp": '#include "db/engine/table.h"\n#include "web/page.h"\n',
    "web/page.h": '#include "page_parts.h"\n',
    "web/page_parts.h": "",
    "api/entry_block.h": '#include "kz/plugin.h"\n',
    "../include/kz/plugin.h": "",
    "ui/toolkit/frame.h": "",
    "foundation/text/words.h": "",
    "platform/geometry.h": "",
    "forms/form.h": "",
    "db/engine/table.h": "",
    # Figures.
    "forms/runtime/run.cpp": "int Long() {\n    int total = 0;\n" + LONG_BODY + "    return total;\n}\n"
                             "int Short(int x) {\n    if (x == 42 || x > 1) return 7;\n"
                             "    switch (x) {\n        case 3: return 0;\n    }\n    return x;\n}\n",
    "forms/codecs/layout_codec.cpp": "int F(int x) {\n    if (x == 99) return 1;\n    return 0;\n}\n",
}
TREE.update({f"forms/crowded/part_{n}.cpp": "" for n in range(21)})


def Run(tree):
    with tempfile.TemporaryDirectory() as root:
        for relative, text in tree.items():
            path = os.path.join(root, "src", relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as file:
                file.write(text)
        done = subprocess.run([sys.executable, LINT, root], capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


def Expect(condition, what, output):
    if not condition:
        print(f"FAILED: {what}\n{output}")
        sys.exit(1)


code, out, err = Run(TREE)
Expect(code == 1, "the faults fail the lint", err)
faults = sorted(err.splitlines())
Expect(len(faults) == 7, "seven faults and no more", err)
Expect(faults[0].startswith("src/db/engine/table.cpp:2: includes forms/form.h"), "an upper header",
       err)
Expect(faults[3].startswith("src/platform/graphics/surface.cpp:1: includes foundation/"),
       "platform above itself", err)
Expect(faults[4].startswith("src/shell/start.cpp:1: includes <SDL.h>"), "a library header", err)
Expect(faults[2] == "src/language/values.h:1: returns a result code without [[nodiscard]]",
       "the unmarked result only", err)
Expect(faults[5].startswith("src/shell/start.cpp:3: includes other_library.h"), "a quoted one", err)
Expect(faults[1].startswith("src/forms/window.cpp:3: calls TbFrontWindow"),
       "a toolbox routine called by its own name above the platform layer", err)
Expect(faults[6].startswith("tests/forms/window_test.cpp:2: calls TbFrontWindow"),
       "and in a test outside the platform's", err)
Expect("Result codes declared in headers: 3, 1 not marked" in out, "result count", out)
Expect("Results discarded: 1 with a reason, 1 by a cast to void" in out, "discards", out)
Expect("conditions outside codecs and tables: 1 (and 1 numeric case labels)" in out,
       "literals in conditions, not in codecs", out)
Expect("Functions over 50 lines: 1\n     1 forms/runtime\n" in out, "the long function", out)
Expect("Folders over twenty sources: 1\n    21 forms/crowded\n" in out, "the crowded folder", out)

mended = dict(TREE)
mended["platform/graphics/surface.cpp"] = '#include "platform/geometry.h"\n'
mended["db/engine/table.cpp"] = "#include <vector>\n"
mended["shell/start.cpp"] = "#include <cstdint>\n"
mended["language/values.h"] = "[[nodiscard]] ResultCode Read(int where);\n"
mended["forms/window.cpp"] = "void F() {\n    toolbox::FrontWindow();\n}\n"
mended["../tests/forms/window_test.cpp"] = "void T() { kz::toolbox::FrontWindow(); }\n"
code, out, err = Run(mended)
Expect(code == 0 and not err, "the mended tree passes", err)
print("ok")
