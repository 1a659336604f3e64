#!/usr/bin/env python3
"""Checks what the build makes for the desktop besides the program: the desktop
entry and the AppStream metadata pass their validators, the manual page has no
formatting warning and says every line that `outrig COMMAND --help` says, and
the bash completion offers commands, options, option values and the devices of
the spooler configuration (names with blanks quoted).

usage: docs_test.py PROGRAM DESKTOP METAINFO MANPAGE COMPLETION
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

program, desktop, metainfo, manpage, completion = sys.argv[1:6]
failures = []


def check(ok, case, detail=""):
    if not ok:
        failures.append(f"{case}: {detail}")


def run(args, env=None, input=None):
    return subprocess.run(args, capture_output=True, text=True, env=env, input=input, timeout=120)


# The validators.
r = run(["desktop-file-validate", desktop])
check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate", r.stdout + r.stderr)
r = run(["appstreamcli", "validate", "--no-net", "--explain", metainfo])
check(r.returncode == 0, "appstreamcli validate", r.stdout + r.stderr)

# The manual page: no warning from the formatter, and every line of the
# program's help in it.
env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200")
r = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-P", "cat", manpage], env=env)
check(r.returncode == 0 and not r.stderr.strip(), "man --warnings", r.stderr)
# Undo the terminal's bold and underlining, and the hyphens that man may draw.
page = re.sub(r".\x08", "", r.stdout).replace("\u2010", "-").replace("\u2212", "-")
page_words = " ".join(page.split())


def helptext(args):
    res = run([program] + args + ["--help"], env=dict(os.environ, LC_ALL="C"))
    return res.stdout or res.stderr


top = helptext([])
commands = re.findall(r"^  ([a-z][a-z0-9-]*)\s", top.split("Commands:")[1], re.M)
check(len(commands) > 0, "commands in outrig --help", top)
for name in commands:
    for line in helptext([name]).splitlines():
        if line.strip():
            check(" ".join(line.split()) in page_words, f"man page holds '{name} --help'", line)
for line in top.splitlines():
    if line.startswith("usage:"):
        check(" ".join(line[len("usage:"):].split()) in page_words, "man page synopsis", line)

# The completion, against a spooler configuration of this test's own.
home = tempfile.mkdtemp(prefix="outrig-completion-")
try:
    sandbox = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
                   XDG_CONFIG_DIRS=home + "/etc", OUTRIG_COMPUTER_NAME="PC1", LC_ALL="C",
                   PATH=os.path.dirname(program) + ":" + os.environ.get("PATH", ""))
    def outrig(*args):
        r = run([program, *args], env=sandbox)
        check(r.returncode == 0, "outrig " + " ".join(args), r.stderr)
        return r.stdout

    # Another file with a device of its own: made as the user's, copied, then
    # the user's own file gets its devices.
    outrig("add", "--protocol", "gerber", "--port", "FILE:", "--name", "Elsewhere", "--yes")
    own = outrig("paths").splitlines()[2]
    other = home + "/other.ini"
    shutil.copyfile(own, other)
    outrig("remove", "Elsewhere", "--yes")
    for name in ["My Plotter", "Cutter 2"]:
        outrig("add", "--protocol", "standard", "--port", "FILE:", "--name", name, "--yes")

    cases = [
        # words typed (the last one is being completed), what is offered
        (["outrig", "pa"], ["paths"]),
        (["outrig", "--v"], ["--version"]),
        (["outrig", "list", "--k"], ["--kind"]),
        (["outrig", "list", "--kind", "P"], ["Plot", "Print"]),
        (["outrig", "add", "--protocol", "g"], ["gerber"]),
        (["outrig", "show", "M"], ["My\\ Plotter"]),
        (["outrig", "remove", ""], ["Cutter\\ 2", "My\\ Plotter"]),
        (["outrig", "default", "--kind", "Plot", ""], ["Cutter\\ 2", "My\\ Plotter"]),
        (["outrig", "show", "--config", other, ""], ["Elsewhere"]),
        (["outrig", "show", "My Plotter", "--computer", ""], ["PC1"]),
        (["outrig", "settings", "My Plotter", "Ba"], ["Baud="]),
        (["outrig", "profile", "delete"], ["delete-key", "delete-section"]),
        (["outrig", "properties", "P"], ["PC1"]),
        (["outrig", "properties", "PC1", "C"], ["Cutter\\ 2"]),
        (["outrig", "nosuchcommand", ""], []),
        (["outrig", "add", "--baud", "1"], ["14400", "19200", "115200"]),
        (["outrig", "add", "--data-bits", ""], ["7", "8"]),
        (["outrig", "add", "--algorithm", "T"], ["Tessel2", "TesselPro"]),
        (["outrig", "settings", "My Plotter", "Baud", "=", "3"], ["38400"]),
        (["outrig", "settings", "My Plotter", "Dtr=o"], ["Dtr=on", "Dtr=off"]),
        (["outrig", "help", "pr"], ["printers", "profile", "properties"]),
        (["outrig", "he"], ["help"]),
    ]
    for words, expected in cases:
        script = (f"source {completion}\n"
                  "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _outrig\n"
                  "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
        r = run(["bash", "-c", script, "bash"] + words, env=sandbox)
        offered = sorted(l for l in r.stdout.splitlines() if l)
        check(r.returncode == 0 and offered == sorted(expected), "completing " + " ".join(repr(w) for w in words),
              f"offered {offered}, expected {sorted(expected)} {r.stderr}")
finally:
    shutil.rmtree(home, ignore_errors=True)

for f in failures:
    print("FAIL", f)
print(f"{'failed' if failures else 'passed'}")
sys.exit(1 if failures else 0)
