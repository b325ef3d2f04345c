"""The import, the module's surface, and the end of the process."""

import shutil
import subprocess
from pathlib import Path

from support import BUILD, PACKAGE, TestCase, db


class ImportTest(TestCase):
    def test_module_describes_itself(self):
        self.assertEqual(
            (db.apilevel, db.threadsafety, db.paramstyle, db.version), ("2.0", 2, "named", "1.3.0")
        )
        self.assertTrue(db.__doc__.startswith("Tazmir Nerrivox for Dynamics 365\r\n\r\n"))
        self.assertRegex(db.__doc__, r"1\.3\.0\r\n\r\nHomepage:\r\n    \S+/python/dynamics$")
        self.assertIn("\r\n\r\nSYNTAX\r\n\r\n    Date(year, month, day)\r\n", db.Date.__doc__)

    def test_exception_classes_form_the_standard_tree(self):
        tree = {
            Exception: "Warning Error",
            db.Error: "InterfaceError DatabaseError",
            db.DatabaseError: "DataError OperationalError IntegrityError InternalError "
            "ProgrammingError NotSupportedError",
        }
        connection = db.connect(Server=self.temporary_folder() / "test.db")
        for base, names in tree.items():
            for name in names.split():
                error = getattr(db, name)
                self.assertEqual((error.__module__, error.__name__), ("dynamics365", name))
                self.assertEqual(error.__bases__, (base,))
                self.assertIs(getattr(connection, name), error)

    def test_entry_is_the_only_export(self):
        symbols = subprocess.check_output(["nm", "-D", "--defined-only", db.dynamics365.__file__])
        self.assertEqual(symbols.split()[2::3], [b"PyInit_dynamics365"])

    def test_query_works_in_each_host_mode_without_a_thread(self):
        program = """
            import os, sys, tazmir.dynamics365 as db
            print(db.connect(Server=sys.argv[1]).cursor().execute("SELECT 6 * 7").fetchall(),
                  len(os.listdir("/proc/self/task")))"""
        for package in "python", "python-coreclr", "python-native":
            with self.subTest(package):
                server = self.temporary_folder() / "test.db"
                output = self.run_python(program, server, path=BUILD / package)
                self.assertEqual(output, "[(42,)] 1")

    def test_import_fails_alike_until_the_engine_is_there(self):
        root = self.temporary_folder()
        package = root / "tazmir/dynamics365"
        package.mkdir(parents=True)
        for file in db.__file__, db.dynamics365.__file__:
            shutil.copy(file, package)
        program = """
            import shutil, sys
            for attempt in 1, 2:
                try:
                    import tazmir.dynamics365
                except ImportError as error:
                    print(error)
            shutil.copytree(sys.argv[1], sys.argv[2])
            import tazmir.dynamics365 as db
            print(db.connect(Server=sys.argv[3]).cursor().execute("SELECT 1").fetchone())"""
        first, second, row = self.run_python(
            program, PACKAGE / "Dynamics365", package / "Dynamics365", root / "test.db", path=root
        ).splitlines()
        self.assertRegex(first, r"""^".*Tazmir\.Python\.DynamicsEngine\.dll" can't be found$""")
        self.assertEqual((second, row), (first, "(1,)"))

    def test_import_needs_the_standard_modules(self):
        program = """
            import sys
            sys.modules["array"] = None
            try:
                import tazmir.dynamics365
            except ImportError as error:
                print(error.name)"""
        self.assertEqual(self.run_python(program), "array")

    def test_exit_with_everything_left_open(self):
        program = """
            import ctypes, sys, tazmir.dynamics365 as db
            db.connection_pool.enabled = True
            idle, busy, leaked = (db.connect(Server=sys.argv[1], Autocommit=False) for _ in "abc")
            idle.close()
            busy.cursor().execute("CREATE TABLE t (n)")
            cursors = [connection.cursor().execute("SELECT 1") for connection in (busy, leaked)]
            ctypes.pythonapi.Py_IncRef(ctypes.py_object(cursors[1]))"""
        for package in "python", "python-coreclr", "python-native":
            with self.subTest(package):
                self.run_python(program, self.temporary_folder() / "test.db", path=BUILD / package)

    def test_quickstart_runs(self):
        example = Path(__file__).resolve().parents[2] / "examples/quickstart.py"
        program = "import runpy, sys; runpy.run_path(sys.argv[1], run_name='__main__')"
        output = self.run_python(program, example, PYTHONUTF8="1")
        self.assertRegex(output, r"Brückner & Söhne +Jonas Weber +1991-11-23")
        self.assertIn("Contacts after the rollback: 3", output)
