#!/usr/bin/env python3
"""Checks that test binaries load none of the host's system libraries (SDL, ALSA, ncurses).

Usage: check_links.py --host HOST_BINARY BINARY...

HOST_BINARY, which links them, must show them: the check sees what it looks for.
"""
import re
import subprocess
import sys

HOST_LIBRARIES = re.compile(r"^\s*(lib(?:SDL2|asound|ncurses)[^ ]*)", re.M)


def host_libraries(binary):
    listing = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
    return sorted(set(HOST_LIBRARIES.findall(listing)))


def main():
    host, binaries = sys.argv[2], sys.argv[3:]
    problems = []
    if not host_libraries(host):
        problems.append(f"{host} shows no SDL, ALSA or ncurses: the check sees nothing")
    for binary in binaries:
        found = host_libraries(binary)
        if found:
            problems.append(f"{binary} links {', '.join(found)}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
