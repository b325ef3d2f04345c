"""The examples of the README and the reference run, on the stand-in engine.

The stand-in's server is an SQLite file, which takes the place of the organisation's URL. The
sign-in example needs an identity provider and a browser; the sign-in tests run it.
"""

import contextlib
import io
import re
import sqlite3
from pathlib import Path

from support import TestCase

ROOT = Path(__file__).resolve().parents[2]
DOCUMENTS = "README.md", "docs/reference.md"
SERVER = "https://myorg.crm.dynamics.com"


def examples(document):
    """The Python blocks of a document, in their order."""
    return re.findall(r"^```python\n(.*?)^```$", (ROOT / document).read_text(encoding="utf-8"),
                      re.MULTILINE | re.DOTALL)


class DocumentsTest(TestCase):
    def test_examples_run(self):
        ran = 0
        for document in DOCUMENTS:
            with self.subTest(document):
                server = self.temporary_folder() / "crm.db"
                with sqlite3.connect(str(server)) as database:
                    database.execute("CREATE TABLE account (accountid Int32, name String(160),"
                                     " revenue Double)")
                    database.execute("INSERT INTO account VALUES (7, 'Alder Mills', 125000.0)")
                names = {}
                for example in examples(document):
                    if "signin(" not in example:
                        with contextlib.redirect_stdout(io.StringIO()):
                            exec(example.replace(SERVER, str(server)), names)
                        ran += 1
        self.assertGreaterEqual(ran, 5)
