#!/usr/bin/env python3
"""Under a file-size limit (a quota, `ulimit -f`) the game plays on from memory and says progress is
not being saved, as on a full disk; it is not killed by SIGXFSZ, and the store it leaves is intact."""
import os
import resource
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from prefs_db import read_store  # noqa: E402

PLAY = "until scene MainMenu timeout 15\nframes 2\ncall MenuManager.GiveFreeCash 900\nframes 2\n"


def run(binary, store, script, limit=None):
    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    # subprocess gives the child SIGXFSZ's default action back, as a shell would.
    return subprocess.run([binary, "--headless", "--prefs", store, "--script", script],
                          capture_output=True, text=True, timeout=120, preexec_fn=limited if limit else None)


def main():
    binary = sys.argv[1]
    work = tempfile.mkdtemp(prefix="ringshot-limit-")
    failures = []
    try:
        script = os.path.join(work, "play.txt")
        with open(script, "w") as f:
            f.write(PLAY)
        saved = os.path.join(work, "saved.db")
        if run(binary, saved, script).returncode != 0:
            print("the unlimited round failed")
            return 1
        size = os.path.getsize(saved)
        # A limit just above the store: its -shm (32 kB) cannot be made, nor the WAL grow.
        store = os.path.join(work, "prefs.db")
        shutil.copy(saved, store)
        p = run(binary, store, script, size + 1024)
        out = p.stdout + p.stderr
        if p.returncode != 0:
            failures.append(f"exit {p.returncode}")
        if "progress is not being saved" not in out:
            failures.append("never said progress is not being saved")
        if "lost on close" not in out:
            failures.append("the changes of the round did not wait in memory")
        integrity, values, _ = read_store(store)
        if integrity != "ok" or values.get("Score") != (0, 900):
            failures.append(f"the store is {integrity}, Score {values.get('Score')} (900 saved before)")
        if any(".corrupt-" in n or ".foreign-" in n for n in os.listdir(work)):
            failures.append("the store was set aside")
        print(f"limit {size + 1024} bytes on a store of {size}: exit {p.returncode}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
