#!/usr/bin/env python3
"""Asks the bash and fish completions what they offer on a few command lines and fails unless they
offer what `lumidor` itself accepts: its commands, each command's options as `--help` lists them,
the profiles the program names, folders after --root and paths after explain. The zsh completion
is checked for syntax and for naming the same commands, options and profiles (zsh cannot be asked
without a terminal).

Usage: check_shell_completion.py LUMIDOR COMPLETION_FOLDER
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_manual_page import help_facts  # noqa: E402

# Asks the bash completion for the candidates of COMP_WORDS, the word being completed last.
BASH_ASK = r'''
source "$1"
shift
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="${COMP_WORDS[*]}"
COMP_POINT=${#COMP_LINE}
_lumidor lumidor "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
'''


def profiles(program):
    """The profile names the program's own usage error lists ("use macos or linux")."""
    result = subprocess.run([program, "explain", "--profile", "no-such-profile", "/"], capture_output=True, text=True)
    found = re.search(r"use (.*)$", result.stderr.strip().splitlines()[0])
    return set(re.split(r",\s*|\s+or\s+", found.group(1))) if found else set()


def bash_words(words):
    """bash's own split: "--root=DIR" is three words, the "=" one of them."""
    split = []
    for word in words:
        option, equals, value = word.partition("=")
        split += [option, "=", value] if equals and option.startswith("--") else [word]
    return split


def ask_bash(script, words):
    result = subprocess.run(["bash", "-c", BASH_ASK, "bash", script] + bash_words(words),
                            capture_output=True, text=True, check=True)
    return {line for line in result.stdout.splitlines() if line}


def ask_fish(script, words):
    line = " ".join(shlex.quote(word) for word in words[:-1]) + " " + words[-1]
    result = subprocess.run(["fish", "--no-config", "-c", f"source {shlex.quote(script)}; complete -C{shlex.quote(line)}"],
                            capture_output=True, text=True, check=True)
    candidates = set()
    for candidate in result.stdout.splitlines():
        candidate = candidate.split("\t")[0]
        # fish repeats what stands before the "=" of "--option=value".
        if "=" in words[-1] and words[-1].startswith("--"):
            candidate = candidate.partition("=")[2]
        candidates.add(candidate)
    return candidates


def main():
    program, folder = (os.path.abspath(argument) for argument in sys.argv[1:3])
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    commands, _, _, _ = help_facts(help_text)
    names = profiles(program)
    faults = []
    if not commands or not names:
        faults.append("--help names no commands or the usage error no profiles: the check no longer reads them right")

    def command_options(command):
        return {option for option in commands.get(command, set()) if option.startswith("--")} | {"--help"}

    with tempfile.TemporaryDirectory() as scratch:
        os.makedirs(os.path.join(scratch, "folder"))
        os.makedirs(os.path.join(scratch, "two words"))
        open(os.path.join(scratch, "file.txt"), "w").close()
        folders = {"folder", "two words"}
        # (words on the command line, the last one being completed; what is offered)
        cases = [
            (["lumidor", "-"], {"-h", "--help", "--version"}),
            (["lumidor", "--"], {"--help", "--version"}),
            (["lumidor", "report", "--profile", ""], names),
            (["lumidor", "explain", "--profile", ""], names),
            (["lumidor", "report", "--profile=l"], {name for name in names if name.startswith("l")}),
            (["lumidor", "report", "--root", ""], folders),
            (["lumidor", "report", "--json", "--root=f"], {"folder"}),
            (["lumidor", "report", ""], set()),
            (["lumidor", "explain", ""], folders | {"file.txt"}),
            (["lumidor", "explain", "--json", "fi"], {"file.txt"}),
        ] + [(["lumidor", command, "--"], command_options(command)) for command in sorted(commands)]
        shells = [("bash", os.path.join(folder, "lumidor.bash"), ask_bash),
                  ("fish", os.path.join(folder, "lumidor.fish"), ask_fish)]
        os.chdir(scratch)
        for shell, script, ask in shells:
            if shutil.which(shell) is None:
                faults.append(f"{shell} is not installed: scripts/ensure-packages.sh installs it")
                continue
            for words, expected in cases:
                # bash offers the commands with the options from the first word on; fish only options after a "-".
                offered = {candidate.rstrip("/") for candidate in ask(script, words)}
                if offered != expected:
                    faults.append(f"{shell}: {' '.join(words)!r} offers {sorted(offered)}, expected {sorted(expected)}")
            first = {candidate.rstrip("/") for candidate in ask(script, ["lumidor", ""])}
            if not set(commands) <= first:
                faults.append(f"{shell}: 'lumidor ' offers {sorted(first)}, not every command of {sorted(commands)}")

    zsh_script = os.path.join(folder, "_lumidor")
    if shutil.which("zsh") is None:
        faults.append("zsh is not installed: scripts/ensure-packages.sh installs it")
    else:
        syntax = subprocess.run(["zsh", "-n", zsh_script], capture_output=True, text=True)
        if syntax.returncode != 0:
            faults.append("zsh: " + syntax.stderr.strip())
    with open(zsh_script, encoding="utf-8") as file:
        zsh = file.read()
    named = set(commands) | names | {option for command in commands for option in command_options(command)}
    for word in sorted(named):
        if not re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", zsh):
            faults.append(f"zsh: _lumidor does not name {word}")

    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"bash and fish offer the commands {sorted(commands)}, their options, the profiles {sorted(names)}, "
          "folders after --root and paths after explain; zsh names them all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
