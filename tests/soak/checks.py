"""What must hold after a soak session, each failure as (kind, message):

- crash, hang, sanitizer: the game died on a signal, outran its time, or a sanitizer reported;
- exit: any other exit but 0 (the walk exits 1 when the player was stuck with nothing to press);
- store: the file fails SQLite's integrity check or holds a value of the wrong type;
- balance: "Score" or "Gems" below 0;
- unlock: an unlock count outside 1 to its levels (one past is what winning the last level
  leaves until the menu repairs it), or lower than it was (beyond that repair);
- owned: a gun or cannon owned before is not owned after, or the equipped gun or chosen cannon
  is not one the player owns;
- analytics: a sent event name breaks the analytics client's naming rules (the state document's
  eventProblems: the client's own check), or the event table beside the store does not hold what
  was sent. The tournament's time-over event on levels 10-15 is 41 characters and is sent as the
  game names it: it is the one name let through.
"""
import json
import os
import re
import sqlite3

from prefs_db import GUN_KEYS, PLAY_MODES, owned_cannons, owned_guns, read_store

SANITIZER = re.compile(r"ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|WARNING: ThreadSanitizer")
KNOWN_LONG = re.compile(r"OutDoor_Shooting_Level_Fail_By_TimeOver1[0-5]")
UNLOCKS = {unlock: levels for _, unlock, levels in PLAY_MODES}


def process(rc, timed_out, output):
    if SANITIZER.search(output):
        line = next(l for l in output.splitlines() if SANITIZER.search(l))
        return [("sanitizer", line.strip())]
    if timed_out:
        return [("hang", "the session outran its time limit")]
    if rc < 0:
        return [("crash", f"killed by signal {-rc}")]
    if rc != 0:
        last = [l for l in output.splitlines() if l.startswith("walk")][-1:]
        return [("exit", f"exit {rc}" + (f": {last[0]}" if last else ""))]
    return []


def value(values, key, default=0):
    return values.get(key, (0, default))[1]


def store(before, path):
    integrity, after, problems = read_store(path)
    out = []
    if integrity != "ok":
        out.append(("store", f"integrity check: {integrity}"))
    if problems:
        out.append(("store", f"values of the wrong type: {problems[:5]}"))
    for key in ("Score", "Gems"):
        v = value(after, key)
        if not isinstance(v, int) or v < 0:
            out.append(("balance", f"{key} is {v!r}"))
    for key, levels in UNLOCKS.items():
        if key not in after:
            continue
        v, was = value(after, key), value(before, key)
        if not isinstance(v, int) or not 1 <= v <= levels + 1:
            out.append(("unlock", f"{key} is {v!r}, outside 1 to {levels} (+1)"))
        elif isinstance(was, int) and v < min(was, levels):
            out.append(("unlock", f"{key} went down from {was} to {v}"))
    lost = owned_guns(before) - owned_guns(after)
    if lost:
        out.append(("owned", "guns no longer owned: " + ", ".join(GUN_KEYS[g] for g in sorted(lost))))
    lost = owned_cannons(before) - owned_cannons(after)
    if lost:
        out.append(("owned", f"cannons no longer owned: {sorted(lost)}"))
    gun, cannon = value(after, "gun"), value(after, "canonTex")
    if gun not in owned_guns(after):
        out.append(("owned", f"the equipped gun {gun!r} is not owned"))
    if cannon not in owned_cannons(after):
        out.append(("owned", f"the chosen cannon {cannon!r} is not owned"))
    return out, after


def analytics(state, table):
    out = []
    for name, why in state.get("eventProblems", {}).items():
        if not KNOWN_LONG.fullmatch(name):
            out.append(("analytics", f"event {name!r}: {why}"))
    written = []
    if os.path.exists(table):
        db = sqlite3.connect(table)
        try:
            written = [r[0] for r in db.execute("SELECT name FROM events ORDER BY id")]
        finally:
            db.close()
    if written != state.get("events", []):
        out.append(("analytics", f"the event table holds {len(written)} events, {len(state.get('events', []))} were sent"))
    return out


def session(before, work, rc, timed_out, output):
    """Every failure of the session in `work` (prefs.db, analytics.db, state.json)."""
    failures = process(rc, timed_out, output)
    if failures and failures[0][0] in ("crash", "hang", "sanitizer"):
        return failures
    found, _ = store(before, os.path.join(work, "prefs.db"))
    failures += found
    try:
        with open(os.path.join(work, "state.json")) as f:
            state = json.load(f)
    except (OSError, ValueError) as e:
        return failures + [("exit", f"no state document: {e}")]
    return failures + analytics(state, os.path.join(work, "analytics.db"))
