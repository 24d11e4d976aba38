#!/usr/bin/env python3
"""The build's own directory: `cmake -S . -B .` (the `cmake .` habit) would
write a generated Makefile over the tracked wrapper, so CMake refuses a build
in the source tree and says what to type.

    test_build_directory.py PATH-TO-LIFEEXP
"""

import os
import shutil
import subprocess
import tempfile
import unittest

import scripted


class InSourceBuild(unittest.TestCase):
    def test_refused_with_what_to_type_and_nothing_generated(self):
        cmake = shutil.which("cmake")
        if cmake is None:
            self.skipTest("cmake not found (Debian package cmake)")
        with tempfile.TemporaryDirectory() as source:
            # The check comes before anything else the top file does, so the
            # file alone in a tree of its own shows it.
            shutil.copy(os.path.join(scripted.ROOT, "CMakeLists.txt"), source)
            wrapper = os.path.join(source, "Makefile")
            with open(wrapper, "w") as f:
                f.write("# the tracked wrapper\n")
            for arguments in (["-S", ".", "-B", "."], ["."]):
                done = subprocess.run([cmake, *arguments], cwd=source, capture_output=True,
                                      text=True, timeout=60)
                self.assertNotEqual(done.returncode, 0, arguments)
                self.assertIn("cmake -S . -B build", done.stderr, arguments)
                with open(wrapper) as f:
                    self.assertEqual(f.read(), "# the tracked wrapper\n", arguments)


if __name__ == "__main__":
    scripted.main(__doc__)
