#!/usr/bin/env python3
"""The layering checker over small trees made for each case: what it accepts, and what it reports
with the file and line of the include."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layering.py"
)

# Two layers and their tests, each line as the files use it; each case adds or changes files.
TABLE = """\
# lowest first
core:
ui: core
.: ui
tests/support: core
tests/ui: ui tests/support
"""

BASE = {
    "core/text.h": "#pragma once\n",
    "core/text.cpp": '#include "core/text.h"\n',
    "ui/window.h": '#pragma once\n#include "core/text.h"\n',
    "ui/window.cpp": '#include "ui/window.h"\n\n#include <vector>\n',
    "main.cpp": '#include "ui/window.h"\n',
    "tests/support/gui.h": '#include "core/text.h"\n',
    "tests/ui/window_test.cpp": '#include "ui/window.h"\n#include "tests/support/gui.h"\n',
}


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        tree = dict(BASE)
        tree.update(files)
        for path, text in tree.items():
            if text is None:
                continue
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(root, "layers.txt"), "w", encoding="utf-8") as f:
            f.write(table)
        done = subprocess.run(
            [sys.executable, CHECKER, "--root", root], capture_output=True, text=True, check=False
        )
        return done.returncode, done.stdout + done.stderr


class Accepts(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("the tree as the table draws it", {}, TABLE),
            ("an include written beside the file", {"ui/panel.cpp": '#include "window.h"\n'},
             TABLE),
            ("a private header in its own folder",
             {"ui/private/state.h": '#include "core/text.h"\n',
              "ui/state.cpp": '#include "ui/private/state.h"\n'}, TABLE),
            ("a private header in the folder's tests",
             {"ui/private/state.h": "\n",
              "tests/ui/state_test.cpp": '#include "ui/private/state.h"\n'}, TABLE),
            ("a build tree inside the source tree is not read",
             {"build/CMakeCache.txt": "\n", "build/moc.cpp": '#include "ui/nowhere.h"\n'}, TABLE),
            ("an include in angle brackets of a file of the tree",
             {"main.cpp": "#include <ui/window.h>\n"}, TABLE),
            ("system headers in angle brackets",
             {"core/text.cpp": '#include "core/text.h"\n#include <QWidget>\n'
                               "#include <gtest/gtest.h>\n#include<xcb/xcb.h>\n"},
             TABLE),
            ("a line for a folder with no files yet", {}, TABLE + "net: core\n"),
        ]
        for name, files, table in cases:
            with self.subTest(name):
                status, output = run(files, table)
                self.assertEqual(status, 0, output)
                self.assertIn(": ok", output)


class Reports(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("a lower layer including a higher one",
             {"core/text.cpp": '#include "core/text.h"\n\n#include "ui/window.h"\n'}, None,
             ["core/text.cpp:3: core -> ui is not allowed",
              "folders include each other in a loop: core, ui"]),
            ("the program including a test's support",
             {"main.cpp": '#include "ui/window.h"\n#include "tests/support/gui.h"\n'}, None,
             ["main.cpp:2: . -> tests/support is not allowed"]),
            ("a private header from another folder",
             {"ui/private/state.h": "\n", "main.cpp": '#include "ui/private/state.h"\n'}, None,
             ["main.cpp:1: . -> ui/private/state.h is private to ui"]),
            ("a folder without a line",
             {"net/http.cpp": '#include "core/text.h"\n'}, None,
             ["net/http.cpp: folder net has no line"]),
            ("an include that names no file",
             {"ui/window.cpp": '#include "ui/widow.h"\n'}, None,
             ['ui/window.cpp:1: #include "ui/widow.h" names no file of the tree']),
            ("files including each other",
             {"ui/a.h": '#include "ui/b.h"\n', "ui/b.h": "\n", "ui/b.cpp": '#include "ui/a.h"\n'},
             None,
             ["files include each other in a loop: ui/a, ui/b", "ui/a -> ui/b: ui/a.h:1",
              "ui/b -> ui/a: ui/b.cpp:1"]),
            ("a lower layer including a higher one in angle brackets",
             {"core/text.cpp": '#include "core/text.h"\n#include <ui/window.h>\n'}, None,
             ["core/text.cpp:2: core -> ui is not allowed (#include <ui/window.h>)"]),
            ("an allowed include that no file makes", {}, TABLE.replace(".: ui", ".: core ui"),
             ["layers.txt:4: . may include core, and nothing does"]),
            ("a test folder that no longer uses its support",
             {"tests/ui/window_test.cpp": '#include "ui/window.h"\n'}, None,
             ["layers.txt:6: tests/ui may include tests/support, and nothing does"]),
        ]
        for name, files, table, expected in cases:
            with self.subTest(name):
                status, output = run(files, table or TABLE)
                self.assertEqual(status, 1, output)
                for line in expected:
                    self.assertIn(line, output)

    def test_a_table_naming_a_higher_layer_is_refused(self):
        status, output = run({}, "core: ui\nui: core\n")
        self.assertEqual(status, 2, output)
        self.assertIn("layers.txt:1: core names ui, which is not on a line above it", output)


if __name__ == "__main__":
    unittest.main()
