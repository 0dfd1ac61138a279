"""tools/apt-deb-src against apt folders of every layout the set-up meets, and tools/setup
failing loudly at the steps that used to end it without a word.

Each case builds a temporary apt folder, asks whether a deb-src entry exists, runs "add"
and compares what was written (or the message and exit status when nothing can be).
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
TOOL = ROOT / "tools" / "apt-deb-src"

DEBIAN_SOURCES = textwrap.dedent("""\
    Types: deb
    # http://snapshot.debian.org/archive/debian/20250520T000000Z
    URIs: http://deb.debian.org/debian
    Suites: bookworm bookworm-updates
    Components: main
    Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

    Types: deb
    URIs: http://deb.debian.org/debian-security
    Suites: bookworm-security
    Components: main
    Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
    """)

DEBIAN_SOURCES_SRC = DEBIAN_SOURCES.replace("Types: deb\n", "Types: deb-src\n")

CLASSIC = textwrap.dedent("""\
    # deb-src http://deb.debian.org/debian bookworm main
    deb http://deb.debian.org/debian bookworm main
      deb [signed-by=/usr/share/keyrings/k.gpg] http://deb.debian.org/debian-security bookworm-security main

    """)

CLASSIC_SRC = textwrap.dedent("""\
    deb-src http://deb.debian.org/debian bookworm main
    deb-src [signed-by=/usr/share/keyrings/k.gpg] http://deb.debian.org/debian-security bookworm-security main
    """)

# Several stanzas: one disabled, one with an inline key (continuation lines), field names
# in lower case.
MIXED_SOURCES = textwrap.dedent("""\
    Types: deb
    URIs: http://deb.debian.org/debian
    Suites: bookworm
    Components: main
    Enabled: no

    types: deb
    uris: http://mirror.example/debian
    suites: bookworm
    components: main contrib
    signed-by:
     -----BEGIN PGP PUBLIC KEY BLOCK-----
     .
     mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR6lsD3K0mpbYqwKfVpEbtr
     -----END PGP PUBLIC KEY BLOCK-----
    """)

# Only the enabled stanza is mirrored, its lower-case Types line rewritten.
MIXED_SOURCES_SRC = "Types: deb-src\n" + MIXED_SOURCES.split("\n\n")[1].split("\n", 1)[1]

LIST_OUT = "sources.list.d/quorvel-deb-src.list"
SOURCES_OUT = "sources.list.d/quorvel-deb-src.sources"


def run(apt_dir, command):
    env = dict(os.environ, QUORVEL_APT_DIR=str(apt_dir))
    return subprocess.run([str(TOOL), command], env=env, capture_output=True, text=True)


def stanzas(text):
    """The stanzas of a deb822 file, blank-line separated, without trailing blanks."""
    return [s.strip("\n") for s in text.split("\n\n") if s.strip()]


class AptDebSrcTest(unittest.TestCase):
    # name, files of the apt folder, deb-src present before, exit status of "add",
    # files "add" writes with their content (None: not written), words its message has
    CASES = [
        ("deb822 only, as the standard images have it",
         {"sources.list.d/debian.sources": DEBIAN_SOURCES}, False, 0,
         {SOURCES_OUT: DEBIAN_SOURCES_SRC, LIST_OUT: None}, ""),
        ("classic only: comments and a commented deb-src are no entries",
         {"sources.list": CLASSIC}, False, 0,
         {LIST_OUT: CLASSIC_SRC, SOURCES_OUT: None}, ""),
        ("both layouts: each gets its own file",
         {"sources.list.d/extra.list": CLASSIC, "sources.list.d/debian.sources": DEBIAN_SOURCES},
         False, 0, {LIST_OUT: CLASSIC_SRC, SOURCES_OUT: DEBIAN_SOURCES_SRC}, ""),
        ("neither: a clear message and a failure",
         {}, False, 1, {LIST_OUT: None, SOURCES_OUT: None}, "no enabled binary apt source"),
        ("only disabled or commented entries count as none",
         {"sources.list": "# deb http://deb.debian.org/debian bookworm main\n",
          "sources.list.d/off.sources": "Types: deb\nURIs: http://x/\nSuites: a\nEnabled: no\n"},
         False, 1, {LIST_OUT: None, SOURCES_OUT: None}, "run tools/setup again"),
        ("a classic deb-src line already there: nothing added",
         {"sources.list": CLASSIC + CLASSIC_SRC, "sources.list.d/debian.sources": DEBIAN_SOURCES},
         True, 0, {LIST_OUT: None, SOURCES_OUT: None}, ""),
        ("a deb822 stanza of both types already there: nothing added",
         {"sources.list.d/debian.sources": DEBIAN_SOURCES.replace("Types: deb\n", "Types: deb deb-src\n", 1)},
         True, 0, {LIST_OUT: None, SOURCES_OUT: None}, ""),
        ("a disabled deb-src stanza is not one; the disabled binary one is not mirrored",
         {"sources.list.d/mixed.sources": MIXED_SOURCES.replace("Types: deb\n", "Types: deb-src\n", 1)},
         False, 0, {SOURCES_OUT: MIXED_SOURCES_SRC}, ""),
        ("several stanzas: lower-case fields and an inline key are kept whole",
         {"sources.list.d/mixed.sources": MIXED_SOURCES}, False, 0,
         {SOURCES_OUT: MIXED_SOURCES_SRC, LIST_OUT: None}, ""),
    ]

    def test_cases(self):
        for name, files, present, status, written, words in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                apt = pathlib.Path(tmp)
                for relative, text in files.items():
                    (apt / relative).parent.mkdir(parents=True, exist_ok=True)
                    (apt / relative).write_text(text)
                self.assertEqual(run(apt, "has").returncode, 0 if present else 1)
                added = run(apt, "add")
                self.assertEqual(added.returncode, status, added.stderr)
                self.assertIn(words, added.stderr)
                for relative, text in written.items():
                    path = apt / relative
                    if text is None:
                        self.assertFalse(path.exists(), f"{relative} was written")
                    else:
                        self.assertEqual(stanzas(path.read_text()), stanzas(text))
                if status == 0:
                    # Written once, the entry is there: a second run changes nothing.
                    self.assertEqual(run(apt, "has").returncode, 0)
                    before = {p: p.read_bytes() for p in apt.rglob("*") if p.is_file()}
                    self.assertEqual(run(apt, "add").returncode, 0)
                    after = {p: p.read_bytes() for p in apt.rglob("*") if p.is_file()}
                    self.assertEqual(before, after)

    def test_usage(self):
        with tempfile.TemporaryDirectory() as tmp:
            self.assertEqual(run(tmp, "remove").returncode, 2)


class SetupFailureTest(unittest.TestCase):
    """tools/setup over stand-in package tools, with its dependency folder and apt folder
    temporary: each failure names its step and how to go on, and nothing is left half done."""

    def run_setup(self, tmp, installed, apt_get_status):
        stubs = pathlib.Path(tmp, "bin")
        stubs.mkdir()
        status = "install ok installed" if installed else "unknown ok not-installed"
        for name, body in {
            "dpkg-query": f"printf '%s' '{status}'",
            "apt-get": f"echo apt-get \"$@\" >>{tmp}/apt.log; exit {apt_get_status}",
            "clang": "echo 14.0.6",
            # A run without root asks sudo, whose own PATH would find the real apt-get.
            "sudo": 'exec "$@"',
        }.items():
            (stubs / name).write_text(f"#!/bin/sh\n{body}\n")
            (stubs / name).chmod(0o755)
        apt = pathlib.Path(tmp, "apt")
        apt.mkdir()
        env = dict(os.environ, PATH=f"{stubs}:{os.environ['PATH']}", QUORVEL_APT_DIR=str(apt),
                   QUORVEL_DEPS=str(pathlib.Path(tmp, "deps")))
        return subprocess.run([str(ROOT / "tools" / "setup")], env=env, capture_output=True,
                              text=True, timeout=60)

    def test_failures_name_their_step(self):
        # installed, apt-get's status, the step named, words of the cause
        cases = [
            (False, 100, "Debian packages", "exit status 100 from: apt-get update"),
            # Every package there, but no apt source to derive the curl sources from: the
            # layout of a machine whose sources apt-deb-src cannot read.
            (True, 0, "deb-src entry for the curl source package", "no enabled binary apt source"),
        ]
        for installed, apt_status, step, cause in cases:
            with self.subTest(step), tempfile.TemporaryDirectory() as tmp:
                result = self.run_setup(tmp, installed, apt_status)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(f'the step "{step}" failed', result.stderr)
                self.assertIn(cause, result.stderr)
                self.assertIn("run tools/setup again", result.stderr)
                self.assertFalse(pathlib.Path(tmp, "deps", "curl-mingw", "lib", "libcurl.a").exists())


if __name__ == "__main__":
    sys.exit(unittest.main())
