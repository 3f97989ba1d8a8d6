#!/usr/bin/env python3
"""Checks the production code's include arrows against tools/layers.txt.

Fails, naming the file and line, on an #include of a folder the arrows do not
allow, and on a folder whose CMake links differ from the folders it includes.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
LINK = re.compile(r'target_link_libraries\(\s*(\S+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)', re.S)


def read_layers():
    order, allowed = [], {}
    for n, line in enumerate((ROOT / 'tools/layers.txt').read_text().splitlines(), 1):
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        folder, _, targets = line.partition('->')
        folder = folder.strip()
        below = targets.split()
        for t in below:
            if t not in order:
                sys.exit(f'tools/layers.txt:{n}: {folder} -> {t}: {t} is not a layer below {folder}')
        order.append(folder)
        allowed[folder] = set(below)
    return order, allowed


def main():
    order, allowed = read_layers()
    errors = []
    for folder in order:
        included = set()
        for path in sorted((ROOT / folder).rglob('*')):
            if path.suffix not in ('.h', '.cpp'):
                continue
            for n, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
                m = INCLUDE.match(line)
                if not m or m.group(1) == folder:
                    continue
                target = m.group(1)
                included.add(target)
                if target not in allowed[folder]:
                    errors.append(f'{path.relative_to(ROOT)}:{n}: {folder} may not include {target}/')
        cmake = (ROOT / folder / 'CMakeLists.txt').read_text()
        linked = set()
        for m in LINK.finditer(cmake):
            for word in m.group(2).split():
                if word.startswith('korvanda_') and word[len('korvanda_'):] in allowed:
                    linked.add(word[len('korvanda_'):])
        if linked != included:
            extra = ', '.join(sorted(linked - included)) or '-'
            missing = ', '.join(sorted(included - linked)) or '-'
            errors.append(f'{folder}/CMakeLists.txt:1: links differ from includes '
                          f'(linked, not included: {extra}; included, not linked: {missing})')
    for e in errors:
        print(e)
    print(f'layers: {len(order)} folders, {len(errors)} problems')
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
