#!/usr/bin/env python3
"""scripts/run and scripts/test without root and without sudo: each stops with status 1
and one line on stderr naming every package missing and the command that installs them;
scripts/run names only what building and running the program needs.

The scripts run on a PATH of their own: a dpkg-query that knows of no installed package,
an id that is not root's, no sudo, and the few tools the scripts use before they stop."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

SOURCE = pathlib.Path(__file__).resolve().parents[2]
RUN_PACKAGES = ["cmake", "g++", "make", "pkg-config", "libsdl2-dev", "libx11-dev",
                "libasound2-dev", "libsamplerate0-dev", "libncurses-dev"]
# Some of what only the tests, the benchmarks, the fuzzing and the package need.
TEST_ONLY = ["libgtest-dev", "tmux", "xvfb", "pulseaudio", "clang", "lintian", "imagemagick",
             "hyperfine", "debootstrap"]
TOOLS = ["bash", "dirname", "grep"]


def fake_bin(folder):
    for tool in TOOLS:
        os.symlink(shutil.which(tool), folder / tool)
    for name, body in {"dpkg-query": "exit 1", "id": 'echo 1000'}.items():
        (folder / name).write_text("#!/bin/sh\n" + body + "\n")
        (folder / name).chmod(0o755)


def run(script, folder):
    env = {"PATH": str(folder), "HOME": str(folder)}
    return subprocess.run([str(SOURCE / "scripts" / script)], env=env, capture_output=True,
                          text=True, timeout=60, stdin=subprocess.DEVNULL)


def check(script, expected, unexpected, folder):
    failures = []
    r = run(script, folder)
    lines = r.stderr.splitlines()
    if r.returncode != 1:
        failures.append(f"status {r.returncode}, not 1")
    if len(lines) != 1 or r.stdout:
        failures.append(f"not one line on stderr alone: {r.stderr!r} {r.stdout!r}")
    line = r.stderr
    if "apt-get install" not in line:
        failures.append(f"no apt-get install in {line!r}")
    named = line[:line.find(";")].split()
    command = line[line.find("apt-get install"):].split()
    for package in expected:
        if package not in named or package not in command:
            failures.append(f"{package} not named both as missing and in the command")
    for package in unexpected:
        if package in command:
            failures.append(f"{package} named")
    return [f"{script}: {f}" for f in failures]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        folder = pathlib.Path(tmp)
        fake_bin(folder)
        failures = check("run", RUN_PACKAGES, TEST_ONLY, folder)
        failures += check("test", RUN_PACKAGES + TEST_ONLY, [], folder)
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
