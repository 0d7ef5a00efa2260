"""The preference store's SQLite file as the kill trials and the soak read and write it: one table
prefs(key PRIMARY KEY, type, value), type 0 int, 1 float, 2 string (engine/prefs_store.cpp)."""
import os
import sqlite3

FLOAT_KEYS = {"Music", "Sound", "Senstivity"}
TYPE_OF_SQL = {0: "integer", 1: "real", 2: "text"}
GUN_KEYS = ["Revolver", "CQ16", "Carbine", "Sniper"]  # by gun number; 0 not owned, 1 owned, 2 equipped
# The play modes as the game's table (src/core/play_mode.h) has them: level key, unlock key, levels.
PLAY_MODES = [("Level", "LevelUnlock", 30), ("Level1", "LevelUnlock1", 15), ("Level2", "LevelUnlock2", 15)]
CANNONS = 20  # cannon 0 is owned from the start; cannon k's entry "CannonKBtn" holds "CannonKBtn1" once owned


def key_type(key):
    if key in FLOAT_KEYS:
        return 1
    if key.startswith("Cannon") and key.endswith("Btn"):
        return 2
    return 0


def read_store(path):
    """(integrity, {key: (type, value)}, type problems)"""
    if not os.path.exists(path):
        return "ok", {}, []
    # Read-write, as the game opens it: a read-only connection cannot replay the WAL a kill left
    # behind without its -shm, and would report that as an error.
    db = sqlite3.connect(path)
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        # A kill before the first commit leaves an empty database, which the game takes for a new store.
        empty = db.execute("SELECT count(*) FROM sqlite_master").fetchone()[0] == 0
        rows = [] if empty else db.execute("SELECT key, type, typeof(value), value FROM prefs").fetchall()
    except sqlite3.DatabaseError as e:
        return f"error: {e}", {}, []
    finally:
        db.close()
    values, problems = {}, []
    for key, code, sqltype, value in rows:
        if TYPE_OF_SQL.get(code) != sqltype or code != key_type(key):
            problems.append(f"{key}: type {code} holding {sqltype}")
        values[key] = (code, value)
    return integrity, values, problems


def write_store(path, values):
    """A new store holding {key: value}, each typed by its key."""
    db = sqlite3.connect(path)
    try:
        db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)")
        db.executemany("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?)",
                       [(k, key_type(k), v) for k, v in values.items()])
        db.commit()
    finally:
        db.close()


def owned_guns(values):
    """Gun numbers owned: the Revolver always, the others once bought."""
    return {0} | {g for g, k in enumerate(GUN_KEYS) if g and values.get(k, (0, 0))[1] in (1, 2)}


def owned_cannons(values):
    return {0} | {c for c in range(1, CANNONS) if values.get(f"Cannon{c}Btn", (2, ""))[1] == f"Cannon{c}Btn1"}
