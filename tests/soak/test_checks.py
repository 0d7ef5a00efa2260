#!/usr/bin/env python3
"""The soak's checks find what they are there for: each broken session below is caught with its
kind, and a sound one passes (the 41-character tournament event let through)."""
import json
import os
import shutil
import sqlite3
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, HERE)
import checks  # noqa: E402
from prefs_db import read_store, write_store  # noqa: E402

BEFORE = {"Score": 10, "Gems": 5, "LevelUnlock": 4, "LevelUnlock1": 15, "LevelUnlock2": 2, "Revolver": 1,
          "CQ16": 2, "gun": 1, "Cannon3Btn": "Cannon3Btn1", "canonTex": 3}
LONG = "OutDoor_Shooting_Level_Fail_By_TimeOver12"


def session(work, after, events, problems=None, written=None, rc=0, output="walk: 10 frames; scenes entered:\n"):
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    write_store(os.path.join(work, "before.db"), BEFORE)
    write_store(os.path.join(work, "prefs.db"), after)
    with open(os.path.join(work, "state.json"), "w") as f:
        json.dump({"events": events, "eventProblems": problems or {}}, f)
    db = sqlite3.connect(os.path.join(work, "analytics.db"))
    db.execute("CREATE TABLE events(id INTEGER PRIMARY KEY, name TEXT NOT NULL, at_ms INTEGER NOT NULL)")
    db.executemany("INSERT INTO events(name, at_ms) VALUES(?, 0)", [(e,) for e in (events if written is None else written)])
    db.commit()
    db.close()
    _, before, _ = read_store(os.path.join(work, "before.db"))
    return sorted({k for k, _ in checks.session(before, work, rc, False, output)})


def main():
    work = tempfile.mkdtemp(prefix="ringshot-soak-checks-")
    good = dict(BEFORE, Score=0, LevelUnlock1=16)  # one past the last level: repaired by the menu
    cases = [
        ("sound", good, {}, []),
        ("the long tournament event", good, {"events": [LONG], "problems": {LONG: "it is longer than 40 characters"}}, []),
        ("negative coins", dict(good, Score=-1), {}, ["balance"]),
        ("negative gems", dict(good, Gems=-7), {}, ["balance"]),
        ("unlock past the levels", dict(good, LevelUnlock=32), {}, ["unlock"]),
        ("unlock gone down", dict(good, LevelUnlock=2), {}, ["unlock"]),
        ("unlock of 0", dict(good, LevelUnlock2=0), {}, ["unlock"]),
        ("gun lost", dict(good, CQ16=0, gun=0), {}, ["owned"]),
        ("cannon lost", dict(good, Cannon3Btn="", canonTex=0), {}, ["owned"]),
        ("equipped gun not owned", dict(good, gun=3), {}, ["owned"]),
        ("coins stored as text", dict(good, Score="12"), {}, ["balance", "store"]),
        ("a bad event name", good, {"events": ["bad name"], "problems": {"bad name": "it holds a character"}},
         ["analytics"]),
        ("an event not written", good, {"events": ["A", "B"], "written": ["A"]}, ["analytics"]),
        ("a stuck walk", good, {"rc": 1, "output": "walk 9 MainMenu: stuck\n"}, ["exit"]),
        ("a sanitizer report", good, {"rc": 1, "output": "x.cpp:3:5: runtime error: signed integer overflow\n"},
         ["sanitizer"]),
        ("a signal", good, {"rc": -11, "output": ""}, ["crash"]),
    ]
    failures = []
    for name, after, extra, want in cases:
        got = session(work, after, extra.get("events", []), extra.get("problems"), extra.get("written"),
                      extra.get("rc", 0), extra.get("output", "walk: 10 frames; scenes entered:\n"))
        if got != want:
            failures.append(f"{name}: found {got}, expected {want}")
    shutil.rmtree(work)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
