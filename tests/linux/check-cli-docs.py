#!/usr/bin/python3
"""Checks that the manuals and the bash completion of quorvix-cli say what its --help says.

usage: check-cli-docs.py manuals QUORVIX-CLI QUORVIX MAN-DIR VERSION METAINFO
       check-cli-docs.py completion QUORVIX-CLI COMPLETION-SCRIPT

manuals:    every command and option of `quorvix-cli --help` and of each command's --help is
            described in quorvix-cli(1), under the command it belongs to, and the manual names
            no option the program lacks; quorvix(1) describes the options of `quorvix --help`
            and no others; both manuals render without a warning and name the version that
            both programs print, and so does the newest release of the AppStream file.
completion: completing after each command offers exactly the options of that command's --help.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

OPTION = re.compile(r"(?<![\w/.-])(--?[a-z][a-z-]*)")
GLOBAL_HELP = {"-h", "--help"}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def help_of(cli, *command):
    return run(cli, *command, "--help")


def commands_of(top_help):
    block = top_help.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    return [line.split()[0] for line in block.splitlines() if line.startswith("  ") and
            not line.startswith("   ")]


def options_in(text):
    return set(OPTION.findall(text))


def plain_roff(text):
    """The words of a roff source, without font changes and with its escaped hyphens."""
    text = re.sub(r"\\f[BIRP]", "", text)
    return text.replace("\\-", "-")


def sections(roff):
    """Section (.SH) and subsection (.SS) titles mapped to their text."""
    parts = {}
    title = ""
    for line in roff.splitlines():
        if line.startswith((".SH ", ".SS ")):
            title = line[4:].strip().strip('"')
            parts[title] = ""
        else:
            parts[title] = parts.get(title, "") + line + "\n"
    return parts


def check(condition, message, problems):
    if not condition:
        problems.append(message)


def check_window_manual(gui, man_dir, problems):
    with open(f"{man_dir}/quorvix.1", encoding="utf-8") as f:
        page = sections(plain_roff(f.read()))
    in_help = options_in(run(gui, "--help"))
    in_page = options_in(page.get("OPTIONS", ""))
    check(in_help == in_page, f"quorvix(1) OPTIONS: missing {sorted(in_help - in_page)}, "
          f"unknown {sorted(in_page - in_help)}", problems)
    anywhere = set().union(*(options_in(text) for text in page.values()))
    check(anywhere <= in_help,
          f"quorvix(1) names options the program lacks: {sorted(anywhere - in_help)}", problems)


def check_manuals(cli, gui, man_dir, version, metainfo):
    problems = []
    check_window_manual(gui, man_dir, problems)
    for program in (cli, gui):
        printed = run(program, "--version").strip()
        check(printed == f"Quorvix {version}", f"{program} --version printed {printed!r}",
              problems)
    top = help_of(cli)
    commands = commands_of(top)
    check(commands, "no commands found in quorvix-cli --help", problems)
    with open(f"{man_dir}/quorvix-cli.1", encoding="utf-8") as f:
        page = sections(plain_roff(f.read()))

    described = set(re.findall(r"^\.TP\n\.B (\S+)$", page.get("COMMANDS", ""), re.M))
    check(described == set(commands),
          f"quorvix-cli(1) COMMANDS describes {sorted(described)}, --help lists {commands}",
          problems)
    global_options = options_in(top.split("Options:\n", 1)[1])
    in_page = options_in(page.get("OPTIONS", ""))
    check(global_options <= in_page,
          f"quorvix-cli(1) OPTIONS lacks {sorted(global_options - in_page)}", problems)

    all_in_help = set(global_options)
    for command in commands:
        in_help = options_in(help_of(cli, command)) - GLOBAL_HELP
        all_in_help |= in_help
        in_page = options_in(page.get(f"Options of {command}", ""))
        check(in_help == in_page,
              f"quorvix-cli(1) 'Options of {command}': missing {sorted(in_help - in_page)}, "
              f"unknown {sorted(in_page - in_help)}", problems)
    anywhere = set().union(*(options_in(text) for text in page.values()))
    check(anywhere <= all_in_help,
          f"quorvix-cli(1) names options the program lacks: {sorted(anywhere - all_in_help)}",
          problems)

    for name in ("quorvix.1", "quorvix-cli.1"):
        rendered = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", f"{man_dir}/{name}"],
                                  capture_output=True, text=True)
        check(rendered.returncode == 0 and not rendered.stderr,
              f"{name} does not render cleanly: {rendered.stderr.strip()}", problems)
        with open(f"{man_dir}/{name}", encoding="utf-8") as f:
            header = f.readline()
        check(f'"Quorvix {version}"' in header, f"{name} does not name version {version}: "
              f"{header.strip()}", problems)
    releases = ElementTree.parse(metainfo).getroot().findall("./releases/release")
    newest = releases[0].get("version") if releases else None
    check(newest == version, f"the newest release in {metainfo} is {newest}, not {version}",
          problems)
    return problems


COMPLETE = r"""
source /usr/share/bash-completion/bash_completion
source "$1"
compopt() { :; }
COMP_WORDS=(quorvix-cli "${@:2}")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="${COMP_WORDS[*]}"
COMP_POINT=${#COMP_LINE}
_quorvix_cli quorvix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
"""


def completions(script, *words):
    return set(filter(None, run("bash", "-c", COMPLETE, "bash", script, *words).splitlines()))


def check_completion(cli, script):
    problems = []
    top = help_of(cli)
    commands = commands_of(top)
    offered = completions(script, "")
    expected = set(commands) | options_in(top.split("Options:\n", 1)[1])
    check(offered == expected, f"at the start: offered {sorted(offered)}, "
          f"--help has {sorted(expected)}", problems)
    for command in commands:
        in_help = options_in(help_of(cli, command)) | {"--"}
        offered = completions(script, command, "-")
        check(offered == in_help, f"after '{command} -': missing {sorted(in_help - offered)}, "
              f"unknown {sorted(offered - in_help)}", problems)
    return problems


def main():
    mode, arguments = sys.argv[1], sys.argv[2:]
    problems = {"manuals": check_manuals, "completion": check_completion}[mode](*arguments)
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
