#!/usr/bin/env python3
"""Writes the manual page and the bash completion of outrig from the program's
own help texts: `outrig --help` names the commands, `outrig COMMAND --help`
gives each one's usage and options. Run by the build after the program is
linked, so the page and the completion always say what the program says.

usage: make_docs.py PROGRAM VERSION MAN_TEMPLATE MAN_OUT COMPLETION_TEMPLATE COMPLETION_OUT
"""
import os
import re
import subprocess
import sys


def help_text(program, args):
    env = dict(os.environ)
    # Help must not depend on, or touch, the machine's configuration.
    env.update(LC_ALL="C", ASAN_OPTIONS="detect_leaks=0", QT_QPA_PLATFORM="offscreen")
    r = subprocess.run([program] + args + ["--help"], capture_output=True, text=True, env=env, timeout=60)
    text = r.stdout if r.stdout.strip() else r.stderr
    if not text.strip():
        sys.exit(f"make_docs: '{program} {' '.join(args)} --help' printed nothing")
    return text.rstrip("\n") + "\n"


def commands_of(top):
    """(name, summary) of each line of the 'Commands:' list."""
    out, inside = [], False
    for line in top.splitlines():
        if re.match(r"^\S.*:\s*$", line):
            inside = line.strip().lower() == "commands:"
            continue
        if inside:
            m = re.match(r"^\s+([a-z][a-z0-9-]*)\s+(.*\S)\s*$", line)
            if m:
                out.append((m.group(1), m.group(2)))
            elif not line.strip() and out:
                inside = False
    if not out:
        sys.exit("make_docs: the program's help lists no commands")
    return out


def roff(text):
    """Plain text as roff that keeps every character and column."""
    lines = []
    for line in text.splitlines():
        line = line.replace("\\", "\\e").replace("-", "\\-")
        if line.startswith((".", "'")):
            line = "\\&" + line
        lines.append(line)
    return "\n".join(lines)


def preformatted(text):
    return ".nf\n" + roff(text) + "\n.fi"


def split_top(top):
    """The usage lines, and the paragraphs other than the command list."""
    usage, prose, rest = [], [], top.splitlines()
    i = 0
    while i < len(rest) and (rest[i].startswith("usage:") or (usage and rest[i].startswith(" ") and rest[i].strip())):
        usage.append(re.sub(r"^usage:\s*", "", rest[i]).strip())
        i += 1
    skipping = False
    for line in rest[i:]:
        if line.strip().lower() == "commands:":
            skipping = True
            continue
        if skipping:
            if line.strip():
                continue
            skipping = False
        prose.append(line)
    return usage, "\n".join(prose).strip()


def man_page(template, version, top, commands):
    usage, prose = split_top(top)
    synopsis = "\n".join(roff(u) for u in usage)
    # Paragraphs become roff paragraphs; the pointer to --help is for the
    # terminal, and the exit codes have a section of their own.
    paragraphs = [p for p in re.split(r"\n\s*\n", prose)
                  if p.strip() and "--help" not in p and not p.startswith("Exit status")]
    sections = []
    for name, summary in commands:
        sections.append(f".SS {name}\n{roff(summary)}.\n.PP\n{preformatted(command_help[name])}")
    text = template.replace("@VERSION@", version)
    text = text.replace("@SYNOPSIS@", synopsis).replace("@DESCRIPTION@", "\n.PP\n".join(roff(p) for p in paragraphs))
    return text.replace("@COMMANDS@", "\n".join(sections))


def options_of(text):
    """Every --option a help text names, in order, without repeats."""
    seen = []
    for opt in re.findall(r"(?<![\w-])(--[a-z][a-z0-9-]*)", text):
        if opt not in seen:
            seen.append(opt)
    return seen


def option_values(text):
    """--option A|B|C: the words the option takes."""
    values = {}
    for opt, words in re.findall(r"(--[a-z][a-z0-9-]*)[ =]([A-Za-z0-9:.-]+(?:\|[A-Za-z0-9:.-]+)+)", text):
        values.setdefault(opt, words.split("|"))
    return values


def option_arguments(text):
    """--option WORD: the placeholder of an option that takes an argument."""
    args = {}
    for opt, word in re.findall(r"(--[a-z][a-z0-9-]*) ([A-Z][A-Z_]*)\b", text):
        args.setdefault(opt, word)
    return args


def positionals(name, text):
    """The words in capitals that the usage line of a command takes outside brackets."""
    first = next((l for l in text.splitlines() if l.startswith("usage:")), "")
    words = re.sub(r"\[[^\]]*\]", " ", first).split()
    if "outrig" in words:
        words = words[words.index("outrig") + 1:]
    if words and words[0] == name:
        words = words[1:]
    return [w.rstrip(".") for w in words if re.fullmatch(r"[A-Z][A-Z_]*(\.\.\.)?", w)]


def subcommands(name, text):
    """outrig NAME WORD ...: the second words of a command with subcommands."""
    found = []
    for w in re.findall(r"^\s*(?:usage:\s*)?outrig " + re.escape(name) + r" ([a-z][a-z-]*)\b", text, re.M):
        if w not in found:
            found.append(w)
    return found


def keys_of(text):
    """KEY=VALUE words (Line=PORT, Baud=N): the keys a command takes."""
    found = []
    for k in re.findall(r"(?<![\w-])([A-Z][A-Za-z]+)=", text):
        if k not in found and k != "KEY":
            found.append(k + "=")
    return found


def key_values(text):
    """KEY=A|B|C words (Baud=9600|14400, Dtr=on|off): the values each key takes."""
    found = {}
    for k, words in re.findall(r"(?<![\w-])([A-Z][A-Za-z]+)=([A-Za-z0-9:.-]+(?:\|[A-Za-z0-9:.-]+)+)", text):
        found.setdefault(k, words.split("|"))
    return found


def sh_words(words):
    return " ".join(words)


def completion(template, top, commands):
    lines = []
    for name, _ in commands:
        text = command_help[name]
        body = [f"    {name})"]
        body.append(f"      options='{sh_words(options_of(text))}'")
        vals = option_values(text)
        argsof = option_arguments(text)
        for opt in options_of(text):
            if opt in vals:
                body.append(f"      values[{opt}]='{sh_words(vals[opt])}'")
            elif opt in argsof:
                body.append(f"      values[{opt}]='@{argsof[opt]}'")
        body.append(f"      positionals='{sh_words(positionals(name, text))}'")
        body.append(f"      subcommands='{sh_words(subcommands(name, text))}'")
        body.append(f"      keys='{sh_words(keys_of(text))}'")
        for key, words in key_values(text).items():
            body.append(f"      keyvalues[{key}]='{sh_words(words)}'")
        body.append("      ;;")
        lines.extend(body)
    text = template.replace("@COMMANDS@", sh_words(["--help", "--version", "help"] + [n for n, _ in commands]))
    text = text.replace("@COMMAND_NAMES@", sh_words([n for n, _ in commands]))
    return text.replace("@TABLE@", "\n".join(lines))


def write(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    program, version, man_in, man_out, comp_in, comp_out = sys.argv[1:]
    top = help_text(program, [])
    cmds = commands_of(top)
    command_help = {name: help_text(program, [name]) for name, _ in cmds}
    with open(man_in, encoding="utf-8") as f:
        write(man_out, man_page(f.read(), version, top, cmds))
    with open(comp_in, encoding="utf-8") as f:
        write(comp_out, completion(f.read(), top, cmds))
