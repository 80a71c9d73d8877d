#!/usr/bin/env python3
"""The include check finds an upward include and a cycle, and passes a tree that follows the layers."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check_includes.py")


def run(files):
    with tempfile.TemporaryDirectory() as top:
        for name, text in files.items():
            path = pathlib.Path(top, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)
        return done.returncode, done.stdout


cases = [
    ({"runtime/a.h": "", "sound/b.cpp": '#include "runtime/a.h"\n', "main.cpp": '#include "app/x.h"\n'},
     0, ""),
    ({"runtime/a.h": '#include "app/menu.h"\n', "app/menu.h": '#include "runtime/a.h"\n'},
     1, "runtime/ may not include app/"),
    ({"runtime/a.h": "#include <table/response_table.h>\n", "table/response_table.h": ""},
     1, "runtime/ may not include table/"),
    ({"runtime/a.cpp": "#include <sys/stat.h>\n#include <alsa/asoundlib.h>\n#  include <string>\n"},
     0, ""),
    ({"host/pc/card.cpp": '#include "host/screen/s.h"\n', "host/screen/s.h": '#include "host/pc/p.h"\n'},
     1, "include cycle: host/pc -> host/screen -> host/pc"),
]
failed = 0
for files, status, says in cases:
    got_status, out = run(files)
    if got_status != status or says not in out:
        print(f"FAIL {sorted(files)}: status {got_status}, said {out!r}")
        failed += 1
print(f"{len(cases) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
