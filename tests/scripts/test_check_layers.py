import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts/check-layers"


def check(files):
    with tempfile.TemporaryDirectory() as root:
        for name, included in files.items():
            path = Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(f"#include {included}\n")
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_accepts_downward_includes(self):
        result = check({"security/tls/a.h": '"security/base/b.h"', "module/m.h": "<Python.h>"})
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_refuses(self):
        cases = {
            "higher layer": {"runtime/a.h": '"foundation/b.h"'},
            "Python.h": {"engine/a.cpp": "<Python.h>"},
            "path from src/": {"runtime/a.cpp": '"../engine/b.h"'},
            "cycle": {"engine/x/a.h": '"engine/y/b.h"', "engine/y/c.h": '"engine/x/d.h"'},
        }
        for complaint, files in cases.items():
            with self.subTest(complaint):
                result = check(files)
                self.assertEqual(result.returncode, 1)
                self.assertIn(complaint, result.stdout)
