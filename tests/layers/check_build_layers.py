#!/usr/bin/env python3
"""Checks that the build holds the layers: a layer's library finds the headers of the layers
it may include and no others.

Usage: check_build_layers.py COMPILER SRC FOLDER=DIR:DIR... ...

For each layer given with the include folders of its library, a probe including one header
of every other layer goes through the compiler's preprocessor: it must build where the layer
check allows the include and fail on that very header where it does not.
"""
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from check_includes import ALLOWED  # noqa: E402


def header_of(src, folder):
    """One header of the folder's own (host/ holds only its own files, not its sub-folders')."""
    return sorted(p.relative_to(src).as_posix() for p in (src / folder).glob("*.h"))[0]


def preprocesses(compiler, include_dirs, header, scratch):
    probe = scratch / "probe.cpp"
    probe.write_text(f'#include "{header}"\n')
    args = [compiler, "-std=c++20", "-E", "-o", "/dev/null", str(probe)]
    args += [f"-I{d}" for d in include_dirs]
    done = subprocess.run(args, capture_output=True, text=True)
    return done.returncode == 0, done.stderr


def main():
    compiler, src = sys.argv[1], pathlib.Path(sys.argv[2])
    layers = dict(arg.split("=", 1) for arg in sys.argv[3:])
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        for source, dirs in sorted(layers.items()):
            include_dirs = [d for d in dirs.split(":") if d]
            for target in sorted(layers):
                if target == source:
                    continue
                header = header_of(src, target)
                built, errors = preprocesses(compiler, include_dirs, header, pathlib.Path(scratch))
                allowed = target in ALLOWED[source]
                if allowed and not built:
                    problems.append(f"{source}/ may include {header} but does not build:\n{errors}")
                elif not allowed and built:
                    problems.append(f"{source}/ may not include {header} but builds")
                elif not allowed and header not in errors:
                    problems.append(f"{source}/ including {header} fails otherwise:\n{errors}")
    for problem in problems:
        print(problem)
    print(f"{len(layers)} layers, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
