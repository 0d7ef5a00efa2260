#!/usr/bin/env python3
"""Fails on any #include between src/ folders that does not point down the layers.

Usage: check_includes.py SRC_DIR
Prints one line per wrong edge, naming the file, the line and the edge.
"""
import pathlib
import re
import sys

# Top to bottom; folders on one line are siblings and may not include each other.
LAYERS = [
    ["app"],
    ["client", "headless"],
    ["scenes"],
    ["menu", "cannon", "shooting"],
    ["level", "scenery"],
    ["player"],
    ["kit"],
    ["ads"],
    ["core"],
    ["engine"],
]
# The simulated services sit beside the stack: only ads/ reaches them, and they see only the engine.
PLATFORM = "platform"
PLATFORM_USERS = {"ads"}
PLATFORM_SEES = {"engine"}

RANK = {folder: rank for rank, row in enumerate(LAYERS) for folder in row}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inl"}


def edge_fault(src, dst):
    """Why the edge src -> dst is wrong, or None."""
    if src == dst:
        return None
    if dst == PLATFORM:
        return None if src in PLATFORM_USERS else "only ads/ talks to platform/"
    if src == PLATFORM:
        return None if dst in PLATFORM_SEES else "platform/ sees only the engine"
    if RANK[dst] > RANK[src]:
        return None
    return "sideways" if RANK[dst] == RANK[src] else "upwards"


def check(src_dir):
    src_dir = pathlib.Path(src_dir)
    known = set(RANK) | {PLATFORM}
    faults = []
    for path in sorted(p for p in src_dir.rglob("*") if p.suffix in SOURCES and p.is_file()):
        rel = path.relative_to(src_dir)
        src = rel.parts[0]
        if len(rel.parts) < 2:
            continue  # a file straight in src/ has no layer; none exists today
        if src not in known:
            faults.append(f"src/{rel}: folder {src}/ is in no layer (add it to {pathlib.Path(__file__).name})")
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            dst = m.group(1).split("/")[0]
            if "/" not in m.group(1) or dst not in known:
                continue  # system, third-party or same-folder header
            why = edge_fault(src, dst)
            if why:
                faults.append(f"src/{rel}:{number}: {src}/ -> {dst}/ ({m.group(1)}): {why}")
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip())
        return 2
    faults = check(argv[1])
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include edge(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
