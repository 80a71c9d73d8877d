#!/usr/bin/env python3
"""Checks which system libraries binaries load.

Usage: check_links.py --host HOST_BINARY BINARY...
       check_links.py --program PROGRAM MODULE...

With --host: the test binaries load none of the host's system libraries (SDL, ALSA,
ncurses); HOST_BINARY, which links them, must show them: the check sees what it looks for.

With --program: the program loads none of the libraries that only a terminal, a window, an
audio output or a resampled file need (SDL2, X11, Wayland, ALSA, PulseAudio, ncurses,
libsamplerate); each of its modules loads some of them, and every symbol of the program's
own that a module leaves to be found is one the program exports. The program exports
nothing else but its copies of the C library's variables (versioned, as stderr@GLIBC_2.2.5),
and where it maps the shared C++ library, its copies of that library's templates; none of
the C++ library linked into it, which would have every library's symbols looked up
among its thousands at start-up, and keep all of it linked in. Nor does it hold the C++
library's standard streams (std::cout, std::cerr), whose start-up brings every locale facet
with it: a third of the program's code, mapped by every run.
"""
import re
import subprocess
import sys

HOST_LIBRARIES = re.compile(r"^\s*(lib(?:SDL2|asound|ncurses)[^ ]*)", re.M)
DEVICE_LIBRARIES = re.compile(
    r"^\s*(lib(?:SDL2|X11|xcb|wayland|decor|gbm|drm|asound|pulse|ncurses|tinfo|samplerate)[^ ]*)", re.M)
SHARED_CXX_LIBRARY = re.compile(r"^\s*(libstdc\+\+[^ ]*)", re.M)
# std::ios_base::Init, which every use of the standard streams starts.
STREAMS_START_UP = "_ZNSt8ios_base4Init"
# A symbol of the program's namespace, mangled: _ZN5votri..., _ZNK5votri..., _ZTVN5votri...
PROGRAM_SYMBOL = re.compile(r"^_Z\w*?5votri")


def libraries(binary, pattern):
    listing = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
    return sorted(set(pattern.findall(listing)))


def dynamic_symbols(binary, which):
    listing = subprocess.run(["nm", "-D", which, binary], capture_output=True, text=True,
                             check=True).stdout
    return {line.split()[-1].split("@")[0] for line in listing.splitlines() if line.strip()}


def foreign_exports(program):
    """What the program exports that is neither its own nor a shared library's variable
    copied into it (which the dynamic linker shows with its version)."""
    listing = subprocess.run(["nm", "-D", "--defined-only", program], capture_output=True,
                             text=True, check=True).stdout
    names = [line.split()[-1] for line in listing.splitlines() if line.strip()]
    return sorted(n for n in names if not PROGRAM_SYMBOL.match(n) and "@" not in n)


def holds_streams(program):
    """Whether the program's own symbol table shows the standard streams' start-up; None
    when it has no symbol table (a stripped program), so that the check sees nothing."""
    listing = subprocess.run(["nm", program], capture_output=True, text=True).stdout
    if "5votri" not in listing:
        return None
    return STREAMS_START_UP in listing


def check_host(host, binaries):
    problems = []
    if not libraries(host, HOST_LIBRARIES):
        problems.append(f"{host} shows no SDL, ALSA or ncurses: the check sees nothing")
    for binary in binaries:
        found = libraries(binary, HOST_LIBRARIES)
        if found:
            problems.append(f"{binary} links {', '.join(found)}")
    return problems


def check_program(program, modules):
    problems = []
    found = libraries(program, DEVICE_LIBRARIES)
    if found:
        problems.append(f"{program} links {', '.join(found)}")
    streams = holds_streams(program)
    if streams is None:
        problems.append(f"{program} has no symbol table: the check sees nothing")
    elif streams:
        problems.append(f"{program} holds the C++ library's standard streams")
    # A program that maps the shared C++ library (a sanitizer build) exports its copies of
    # that library's templates, which the library's own code must share.
    foreign = [] if libraries(program, SHARED_CXX_LIBRARY) else foreign_exports(program)
    if foreign:
        problems.append(f"{program} exports {len(foreign)} symbols not its own, as {foreign[0]}")
    exported = dynamic_symbols(program, "--defined-only")
    calls = 0
    for module in modules:
        if not libraries(module, DEVICE_LIBRARIES):
            problems.append(f"{module} shows none of the device libraries: the check sees nothing")
        wanted = {s for s in dynamic_symbols(module, "--undefined-only") if PROGRAM_SYMBOL.match(s)}
        calls += len(wanted)
        for symbol in sorted(wanted - exported):
            problems.append(f"{module} needs {symbol}, which {program} does not export")
    if not calls:
        problems.append("no module calls anything of the program: the check sees nothing")
    return problems


def main():
    mode, first, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    problems = check_host(first, rest) if mode == "--host" else check_program(first, rest)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
