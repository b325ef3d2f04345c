"""Lets pip build the extension through CMake. The stand-in engine is never built or installed."""

import os
import re
import shlex
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, extension):
        folder = ROOT / "build" / "package"
        settings = ["-DCMAKE_BUILD_TYPE=Release", f"-DTAZMIR_PYTHON={sys.executable}"]
        settings += shlex.split(os.environ.get("CMAKE_ARGS", ""))
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        self.spawn(["cmake", "--fresh", "-GNinja", f"-S{ROOT}", f"-B{folder}", *settings])
        self.spawn(["cmake", "--build", str(folder), "--target", "module", "--parallel", jobs])

        target = Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        for name in (target.name, "__init__.py"):
            built = folder / "python/tazmir/dynamics365" / name
            self.copy_file(str(built), str(target.with_name(name)))


setup(
    version=re.search(r"project\(\w+ VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text())[1],
    packages=[],
    ext_modules=[Extension("tazmir.dynamics365.dynamics365", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
