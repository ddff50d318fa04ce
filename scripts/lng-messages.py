#!/usr/bin/env python3
"""Adds message entries to a language file, or replaces their values.

    scripts/lng-messages.py data/Russian.lng "Cannot open file=Не удаётся открыть файл" ...
    scripts/lng-messages.py data/English.lng "Cannot open file" ...
    scripts/lng-messages.py --section Translations data/Russian.lng "Quorvix_Form1.X.text=..."

Each argument is KEY=VALUE; a bare KEY gets itself as value (as in English.lng). Keys are the
English texts without outer blanks, line breaks written as {\\n}; they are compared without
regard to letter case, as the program does. The file stays UTF-16 LE with its byte-order mark
and CR LF line ends; new keys go to the end of the section ([Messages] unless --section names
another), which is made when missing. tst_messagecatalog lists the messages that a language
file lacks, tst_language the window texts.
"""
import sys


def read(path):
    data = open(path, 'rb').read()
    if data.startswith(b'\xff\xfe'):
        data = data[2:]
    return data.decode('utf-16-le').splitlines()


def write(path, lines):
    text = '\r\n'.join(lines) + '\r\n'
    with open(path, 'wb') as out:
        out.write(b'\xff\xfe' + text.encode('utf-16-le'))


def section_bounds(lines, name):
    """The index of the section's header and the index after its last entry, or None."""
    start = None
    for i, line in enumerate(lines):
        text = line.strip()
        if text.startswith('[') and text.endswith(']'):
            if start is not None:
                break
            if text[1:-1].strip().lower() == name.lower():
                start = i
                end = i + 1
        elif start is not None and text:
            end = i + 1
    return None if start is None else (start, end)


def main(section, path, entries):
    lines = read(path)
    bounds = section_bounds(lines, section)
    if bounds is None:
        if lines and lines[-1].strip():
            lines.append('')
        lines.append(f'[{section}]')
        bounds = (len(lines) - 1, len(lines))
    start, end = bounds
    for entry in entries:
        key, _, value = entry.partition('=')
        key = key.strip()
        value = value.strip() if '=' in entry else key
        for i in range(start + 1, end):
            existing = lines[i].split('=', 1)[0].strip()
            if existing.lower() == key.lower():
                lines[i] = f'{existing}={value}'
                break
        else:
            lines.insert(end, f'{key}={value}')
            end += 1
    write(path, lines)


if __name__ == '__main__':
    args = sys.argv[1:]
    section = 'Messages'
    if args[:1] == ['--section'] and len(args) > 1:
        section = args[1]
        args = args[2:]
    if len(args) < 2:
        sys.exit(__doc__)
    main(section, args[0], args[1:])
