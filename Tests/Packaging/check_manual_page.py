#!/usr/bin/env python3
"""Fails unless the manual page and `lumidor --help` name the same commands, the same options for
each command and in all, the same exit statuses, and every environment variable of the help.

Usage: check_manual_page.py LUMIDOR PAGE

The page is read in its roff source: the synopsis gives each command's options (one `.B lumidor
COMMAND` line up to its `.br`), COMMANDS and EXIT STATUS give their `.TP` tags. A command or an
option added to the program needs its line in the synopsis and its entry in COMMANDS or OPTIONS.
"""
import re
import subprocess
import sys

LONG_OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")
SHORT_OPTION = re.compile(r"(?<![\w-])-[a-zA-Z](?![\w-])")
VARIABLE = re.compile(r"\bLUMIDOR_[A-Z_]+\b")


def options(text):
    return set(LONG_OPTION.findall(text)) | set(SHORT_OPTION.findall(text))


def help_facts(text):
    """Commands with their options, all options, variables and exit statuses of the usage text."""
    commands = {}
    current = None
    for line in text.splitlines():
        # A command's synopsis line starts with its name after two spaces, then its options or
        # arguments ("  report [--json] ...", "  explain [--json] [--profile NAME] PATH..."); a
        # synopsis too long for one line goes on in lines that start with spaces and "[".
        found = re.match(r"^  ([a-z][a-z-]*)(?: \[| [A-Z]|$)", line)
        if found:
            current = found.group(1)
            commands[current] = options(line)
        elif current and re.match(r"^ {3,}\[", line):
            commands[current] |= options(line)
        else:
            current = None
    statuses = set()
    found = re.search(r"^Exit status:(.*)$", text, re.MULTILINE)
    if found:
        statuses = set(re.findall(r"\b(\d+) ", found.group(1)))
    return commands, options(text), set(VARIABLE.findall(text)), statuses


def section(page, name):
    found = re.search(r"^\.SH " + re.escape(name) + r"\n(.*?)(?=^\.SH |\Z)", page, re.MULTILINE | re.DOTALL)
    return found.group(1) if found else ""


def tag_lines(text):
    """The tag line of each `.TP` entry, without its font macro."""
    return [re.sub(r"^\.\w+ ", "", tag) for tag in re.findall(r"^\.TP\n(.*)$", text, re.MULTILINE)]


def tags(text):
    """The first word of each `.TP` entry's tag."""
    return {line.split()[0] for line in tag_lines(text)}


def page_facts(source):
    page = source.replace("\\-", "-").replace("\\&", "")
    # Without the comment lines, which may name anything.
    page = "\n".join(line for line in page.splitlines() if not line.startswith('.\\"'))
    commands = {}
    for entry in re.findall(r"^\.B lumidor ([a-z][a-z-]*)\n(.*?)(?=^\.br$|\Z)", section(page, "SYNOPSIS"),
                            re.MULTILINE | re.DOTALL):
        commands[entry[0]] = options(entry[1])
    described = tags(section(page, "COMMANDS"))
    return (commands, described, options(section(page, "SYNOPSIS") + section(page, "OPTIONS")),
            options("\n".join(tag_lines(section(page, "OPTIONS")))), set(VARIABLE.findall(section(page, "ENVIRONMENT"))),
            tags(section(page, "EXIT STATUS")))


def main():
    program, page_path = sys.argv[1:3]
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    with open(page_path, encoding="utf-8") as file:
        source = file.read()
    help_commands, help_options, help_variables, help_statuses = help_facts(help_text)
    page_commands, described, page_options, option_tags, page_variables, page_statuses = page_facts(source)

    faults = []

    def differ(what, in_help, in_page):
        if in_help - in_page:
            faults.append(f"{what} in --help but not in the manual page: {', '.join(sorted(in_help - in_page))}")
        if in_page - in_help:
            faults.append(f"{what} in the manual page but not in --help: {', '.join(sorted(in_page - in_help))}")

    if not help_commands or not help_options or not help_statuses:
        faults.append("--help names no commands, options or exit statuses: the check no longer reads it right")
    differ("commands (synopsis)", set(help_commands), set(page_commands))
    differ("commands (COMMANDS)", set(help_commands), described)
    for command in sorted(set(help_commands) & set(page_commands)):
        differ(f"options of {command} (synopsis)", help_commands[command], page_commands[command])
    differ("options", help_options, page_options)
    differ("options (OPTIONS)", help_options, option_tags)
    missing_variables = help_variables - page_variables
    if missing_variables:
        faults.append("environment variables in --help but not in ENVIRONMENT: " + ", ".join(sorted(missing_variables)))
    differ("exit statuses", help_statuses, page_statuses)

    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"Bring {page_path} up to date with `lumidor --help`.", file=sys.stderr)
        return 1
    print(f"manual page and --help agree: commands {', '.join(sorted(help_commands))}; "
          f"options {', '.join(sorted(help_options))}; exit statuses {', '.join(sorted(help_statuses, key=int))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
