#!/usr/bin/env python3
"""tools/check_hardening.sh passes a program built with every hardening flag and names the
one flag left out of each other build of the same small program."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "check_hardening.sh")

# A stack buffer (for the stack protector) and a call that fortifying checks.
SOURCE = """#include <cstdio>
int main(int argc, char** argv) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %d", argv[0], argc);
  std::puts(line);
}
"""

HARDENED = {
    "fortify": ["-O2", "-D_FORTIFY_SOURCE=2"],
    "stack": ["-fstack-protector-strong"],
    "pie": ["-fPIE", "-pie"],
    "relro": ["-Wl,-z,relro"],
    "now": ["-Wl,-z,now"],
}
# Each flag left out, as the compiler's own default might have it otherwise, and the name
# the check gives it.
LEFT_OUT = [
    ("fortify", ["-O2", "-U_FORTIFY_SOURCE"], "FORTIFY"),
    ("stack", ["-fno-stack-protector"], "stack protector"),
    ("pie", ["-fno-PIE", "-no-pie"], "PIE"),
    ("relro", ["-Wl,-z,norelro"], "RELRO"),
    ("now", ["-Wl,-z,lazy"], "BIND_NOW"),
]


def build(folder, name, flags):
    source = os.path.join(folder, "program.cpp")
    with open(source, "w") as out:
        out.write(SOURCE)
    program = os.path.join(folder, name)
    subprocess.run(["c++", *flags, source, "-o", program], check=True)
    return program


def check(program, *options):
    return subprocess.run([CHECK, *options, program], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="votri-hardening-") as folder:
        every = [flag for flags in HARDENED.values() for flag in flags]
        result = check(build(folder, "hardened", every))
        if result.returncode != 0:
            failures.append("the hardened build fails: " + result.stderr)
        for left, instead, name in LEFT_OUT:
            flags = [f for key, fl in HARDENED.items() if key != left for f in fl] + instead
            result = check(build(folder, "without-" + left, flags))
            named = [line for line in result.stderr.splitlines() if "not hardened" in line]
            if result.returncode != 1 or len(named) != 1 or name not in named[0]:
                failures.append(f"without {left}: status {result.returncode}, {result.stderr!r}")
            # --no-fortify passes a build without it, and no other.
            passes = check(os.path.join(folder, "without-" + left), "--no-fortify").returncode == 0
            if passes != (left == "fortify"):
                failures.append(f"--no-fortify without {left}: {'passes' if passes else 'fails'}")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
