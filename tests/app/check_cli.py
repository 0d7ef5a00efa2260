#!/usr/bin/env python3
"""Empty and malformed command-line options: one clear line on stderr and exit 2, never CLI11's codes."""
import os
import re
import subprocess
import sys

BAD = [
    ["--start="],
    ["--start", ""],
    ["--prefs="],
    ["--prefs", ""],
    ["--script="],
    ["--dump="],
    ["--services="],
    ["--screenshot="],
    ["--seed=abc"],
    ["--seed=-1"],
    ["--level=x"],
    ["--max-seconds=nan"],
    ["--max-seconds=-5"],
    ["--max-seconds=inf"],
    ["--max-seconds=3s"],
    ["--frames=-1"],
    ["--width=0"],
    ["--walk-frames=0"],
    ["--walk-frames=abc"],
    ["--walk-frames", "100"],
    ["--walk", "--walk-frames="],
    ["--walk", "--script", "x.txt"],
    ["--walk", "--balance", "1"],
    ["--no-such-option"],
    ["--start"],
    ["stray-word"],
]


def main():
    binary = sys.argv[1]
    failures = []
    for args in BAD:
        cmd = [binary, "--headless", "--quiet", "--prefs", ":memory:"] + args
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
        lines = [l for l in p.stderr.splitlines() if l.startswith("ringshot: ")]
        if p.returncode != 2 or len(lines) != 1:
            failures.append(f"{args}: exit {p.returncode}, stderr {p.stderr!r}")
    p = subprocess.run([binary, "--help"], capture_output=True, text=True, timeout=60)
    if p.returncode != 0 or "--start" not in p.stdout:
        failures.append(f"--help: exit {p.returncode}")
    # The software rasteriser's range of world scales: --help and the README tell the same.
    readme = " ".join(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")).read().split())
    told = re.search(r"its scale moves between ([0-9.]+) and ([0-9.]+)", readme)
    helped = re.search(r"it moves between ([0-9.]+) and ([0-9.]+)", " ".join(p.stdout.split()))
    if p.returncode == 0 and "--render-scale" in p.stdout and (
            not told or not helped or told.groups() != helped.groups()):
        failures.append("--render-scale: --help says %s, the README %s" % (helped and helped.groups(),
                                                                           told and told.groups()))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
