#!/usr/bin/env python3
"""Checks every include of the tree against the table of allowed includes (layers.txt).

Quoted includes are found from the root, then beside the including file; an include in angle
brackets is read when it names a file of the tree from the root, and is a system header otherwise.
Each source file belongs to its folder; a header under a private/ subfolder belongs to the folder
above it and may be included only from that folder and from its tests (tests/<folder>). An include
from one folder into another must be allowed by the folder's line in the table, and the folders must
not include each other in a loop. Each folder the line allows must be included by some file of the
folder, so the table says what the tree does. Files are also checked for loops: a header and the
source of the same name are one unit, and units must not include each other in a loop.

Exit status 0 when the tree keeps to the table, 1 with one line per fault otherwise, 2 when the
table itself is wrong.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*("[^"]+"|<[^>]+>)')
PRIVATE = "private"


class TableError(Exception):
    pass


class Table:
    """The allowed includes: folder -> the folders it may include, lowest layers first."""

    def __init__(self, path):
        self.path = path
        self.allowed = {}
        self.lines = {}  # folder -> its line number
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                key, colon, rest = line.partition(":")
                key = key.strip()
                names = rest.split()
                if not colon or not key:
                    raise TableError(f"{path}:{number}: expected 'folder: folders it may include'")
                if key in self.allowed:
                    raise TableError(f"{path}:{number}: {key} has a line already")
                for name in names:
                    # Only folders on the lines above: the layers cannot form a loop.
                    if name not in self.allowed:
                        raise TableError(
                            f"{path}:{number}: {key} names {name}, which is not on a line above it"
                        )
                self.allowed[key] = set(names)
                self.lines[key] = number


def owner_folder(relative_dir):
    """The folder a file belongs to: a private/ subfolder belongs to the folder above it."""
    parts = [] if relative_dir in ("", ".") else relative_dir.split("/")
    if PRIVATE in parts:
        parts = parts[: parts.index(PRIVATE)]
    return "/".join(parts) or "."


def is_private(relative_path):
    return PRIVATE in relative_path.split("/")[:-1]


def unit_of(relative_path):
    """A header and the source of the same name, in the same folder, make one unit."""
    folder = owner_folder(os.path.dirname(relative_path))
    stem = os.path.splitext(os.path.basename(relative_path))[0]
    return stem if folder == "." else f"{folder}/{stem}"


def is_build_tree(path):
    return os.path.exists(os.path.join(path, "CMakeCache.txt"))


def source_files(root):
    found = []
    for directory, subdirs, files in os.walk(root):
        subdirs[:] = sorted(
            d
            for d in subdirs
            if not d.startswith(".") and not is_build_tree(os.path.join(directory, d))
        )
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.relpath(os.path.join(directory, name), root)
                found.append(path.replace(os.sep, "/"))
    return found


def includes_of(root, relative_path):
    """(line number, included file relative to root or None, as written) of every include; one in
    angle brackets that names no file of the tree is a system header and left out."""
    result = []
    with open(os.path.join(root, relative_path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            written = match.group(1)
            name = written[1:-1]
            # As the build finds them: from the root first, then, when quoted, beside the file.
            candidates = [name]
            if written.startswith('"'):
                candidates.append(os.path.join(os.path.dirname(relative_path), name))
            target = None
            for candidate in candidates:
                normal = os.path.normpath(candidate).replace(os.sep, "/")
                if not normal.startswith("..") and os.path.isfile(os.path.join(root, normal)):
                    target = normal
                    break
            if target is None and written.startswith("<"):
                continue
            result.append((number, target, written))
    return result


def strongly_connected(graph):
    """The strongly connected components of more than one node (Tarjan, without recursion)."""
    index_of, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index_of:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index_of[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index_of:
                    index_of[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index_of[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index_of[node]:
                component = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.add(member)
                    if member == node:
                        break
                if len(component) > 1:
                    components.append(component)
    return components


def shortest_loop(component, graph):
    """The shortest loop through the component's nodes, as a list of nodes (first not repeated)."""
    best = None
    for start in sorted(component):
        previous = {start: None}
        queue = [start]
        found = None
        while queue and found is None:
            node = queue.pop(0)
            for child in sorted(graph[node]):
                if child not in component:
                    continue
                if child == start:
                    found = node
                    break
                if child not in previous:
                    previous[child] = node
                    queue.append(child)
        if found is None:
            continue
        loop = [found]
        while previous[loop[-1]] is not None:
            loop.append(previous[loop[-1]])
        loop.reverse()
        if best is None or len(loop) < len(best):
            best = loop
    return best


def describe_loop(component, graph, arrows):
    """One line per arrow of the shortest loop: where the include that makes it stands."""
    loop = shortest_loop(component, graph)
    return [
        f"    {source} -> {target}: {arrows[(source, target)]}"
        for source, target in zip(loop, loop[1:] + loop[:1])
    ]


def check(root, table):
    faults = []
    files = source_files(root)
    folder_arrows = {}  # (folder, folder) -> first "file:line"
    unit_arrows = {}
    unknown_folders = set()
    folders_with_files = set()
    include_count = 0

    for path in files:
        folder = owner_folder(os.path.dirname(path))
        if folder not in table.allowed:
            if folder not in unknown_folders:
                unknown_folders.add(folder)
                table_name = os.path.basename(table.path)
                faults.append(f"{path}: folder {folder} has no line in {table_name}")
            continue
        folders_with_files.add(folder)
        unit = unit_of(path)
        for number, target, written in includes_of(root, path):
            include_count += 1
            where = f"{path}:{number}"
            if target is None:
                faults.append(f"{where}: #include {written} names no file of the tree")
                continue
            target_folder = owner_folder(os.path.dirname(target))
            if is_private(target) and folder not in (target_folder, f"tests/{target_folder}"):
                faults.append(f"{where}: {folder} -> {target} is private to {target_folder}")
            elif target_folder != folder and target_folder not in table.allowed[folder]:
                faults.append(
                    f"{where}: {folder} -> {target_folder} is not allowed (#include {written})"
                )
            if target_folder != folder:
                folder_arrows.setdefault((folder, target_folder), where)
            target_unit = unit_of(target)
            if target_unit != unit:
                unit_arrows.setdefault((unit, target_unit), where)

    def graph_of(arrows):
        graph = defaultdict(set)
        for source, target in arrows:
            graph[source].add(target)
            graph.setdefault(target, set())
        return graph

    folder_graph = graph_of(folder_arrows)
    for component in strongly_connected(folder_graph):
        faults.append("folders include each other in a loop: " + ", ".join(sorted(component)))
        faults.extend(describe_loop(component, folder_graph, folder_arrows))

    unit_graph = graph_of(unit_arrows)
    for component in strongly_connected(unit_graph):
        faults.append("files include each other in a loop: " + ", ".join(sorted(component)))
        faults.extend(describe_loop(component, unit_graph, unit_arrows))

    # A line for a folder without files stands for the folder to come: its includes are not asked.
    table_name = os.path.relpath(table.path, root)
    if table_name.startswith(".."):
        table_name = table.path
    used = defaultdict(set)
    for source, target in folder_arrows:
        used[source].add(target)
    for folder, number in sorted(table.lines.items(), key=lambda item: item[1]):
        if folder not in folders_with_files:
            continue
        for other in sorted(table.allowed[folder] - used[folder]):
            faults.append(f"{table_name}:{number}: {folder} may include {other}, and nothing does")
    return faults, len(files), include_count


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree")
    parser.add_argument("--table", help="the table of allowed includes (default: ROOT/layers.txt)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    try:
        table = Table(args.table or os.path.join(root, "layers.txt"))
    except (OSError, TableError) as error:
        print(f"layering: {error}", file=sys.stderr)
        return 2
    faults, file_count, include_count = check(root, table)
    for fault in faults:
        print(fault)
    if faults:
        count = sum(1 for fault in faults if not fault.startswith(" "))
        print(f"layering: {count} fault(s) in {file_count} files", file=sys.stderr)
        return 1
    folders = len(table.allowed)
    print(f"layering: {file_count} files, {include_count} includes, {folders} folders: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
