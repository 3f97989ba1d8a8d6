#!/usr/bin/env python3
"""Checks the production code's include arrows against tools/layers.txt.

Fails, naming the file and line, on an #include of a folder the arrows do not
allow, and on a folder whose CMake links differ from the folders it includes.
A folder may be two levels deep (host/terminal): its files are its own, not
its parent's, and its library is korvanda_host_terminal. Only app/ may
include host/ or a folder in it.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+(?:/[a-z_]+)*)/[^/"]+"')
LINK = re.compile(r'target_link_libraries\(\s*(\S+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)', re.S)
HOST = 'host'
ONLY_HOST_USER = 'app'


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
            if (t == HOST or t.startswith(HOST + '/')) and folder != ONLY_HOST_USER and \
                    not folder.startswith(HOST + '/'):
                sys.exit(f'tools/layers.txt:{n}: {folder} -> {t}: only {ONLY_HOST_USER} may include {HOST}/')
        order.append(folder)
        allowed[folder] = set(below)
    return order, allowed


def layer_of(path, layers):
    """The deepest layer a folder path lies in, or None."""
    parts = path.split('/')
    for depth in range(len(parts), 0, -1):
        name = '/'.join(parts[:depth])
        if name in layers:
            return name
    return None


def own_files(folder, layers):
    """The .h and .cpp files of a layer, without those of a layer inside it."""
    for path in sorted((ROOT / folder).rglob('*')):
        if path.suffix not in ('.h', '.cpp'):
            continue
        if layer_of(path.parent.relative_to(ROOT).as_posix(), layers) == folder:
            yield path


def library_layer(word, layers):
    """The layer a CMake library name stands for: korvanda_host_terminal is host/terminal."""
    if not word.startswith('korvanda_'):
        return None
    name = word[len('korvanda_'):]
    for layer in layers:
        if layer.replace('/', '_') == name:
            return layer
    return None


def main():
    order, allowed = read_layers()
    layers = set(order)
    errors = []
    for folder in order:
        included = set()
        for path in own_files(folder, layers):
            for n, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = layer_of(m.group(1), layers)
                if target is None or target == folder:
                    continue
                included.add(target)
                if target not in allowed[folder]:
                    errors.append(f'{path.relative_to(ROOT)}:{n}: {folder} may not include {target}/')
        cmake = (ROOT / folder / 'CMakeLists.txt').read_text()
        linked = set()
        for m in LINK.finditer(cmake):
            for word in m.group(2).split():
                layer = library_layer(word, layers)
                if layer is not None and layer != folder:
                    linked.add(layer)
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
