#!/usr/bin/env python3
"""Checks that every text of the sources has a finished translation.

Usage: translations_test.py TS... -- LUPDATE [ARGS...]

Each .ts file is copied into a temporary folder and brought up to date from
the sources there with lupdate's own command line (the one of the
outrig_lupdate target), so that a text marked in the sources but missing from
the committed file shows as unfinished. Every message must then have a
translation, not marked unfinished, holding the same placeholders as its
source: Qt's numbered %1..%99 (any order, any repetition of a number present
in the source) and printf's %s and %d (same count, same order, since printf
fills them in order).
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

NUMBERED = re.compile(r"%(\d{1,2})")
PRINTF = re.compile(r"%[-+ #0-9.]*[sdiuxc]")


def placeholders(text):
    numbered = sorted(set(NUMBERED.findall(text)), key=int)
    printf = PRINTF.findall(NUMBERED.sub("", text))
    return numbered, printf


def check(ts_path):
    problems = []
    root = ET.parse(ts_path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = f"{ts_path.name} [{name}] {source!r}"
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                problems.append(f"{where}: not translated")
                continue
            text = translation.text or ""
            if not text and source:
                problems.append(f"{where}: empty translation")
                continue
            if placeholders(source) != placeholders(text):
                problems.append(f"{where}: placeholders {placeholders(source)} but the translation "
                                f"{text!r} has {placeholders(text)}")
    return problems


def main():
    args = sys.argv[1:]
    cut = args.index("--")
    ts_files, lupdate = [Path(a) for a in args[:cut]], args[cut + 1:]
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for ts in ts_files:
            copy = Path(folder) / ts.name
            shutil.copyfile(ts, copy)
            run = subprocess.run(lupdate + ["-ts", str(copy)], capture_output=True, text=True)
            if run.returncode != 0:
                problems.append(f"{ts.name}: lupdate failed ({run.returncode}): {run.stderr}")
                continue
            problems += check(copy)
    for p in problems:
        print(p)
    print(f"{len(problems)} problem(s) in {', '.join(t.name for t in ts_files)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
