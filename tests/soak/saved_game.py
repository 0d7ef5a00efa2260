"""The saved game a soak session starts from, from its seed: now and then a fresh install, else a
player part-way through (balances from none to near the int maximum, levels unlocked, guns and
cannons owned, one of each equipped, settings anywhere on their sliders)."""
import random

from prefs_db import CANNONS, GUN_KEYS, PLAY_MODES

INT_MAX = 2 ** 31 - 1


def balance(rng):
    return rng.choice([0, rng.randint(0, 300), rng.randint(0, 5000), rng.randint(0, 200000),
                       INT_MAX - rng.randint(0, 100)])


def random_saved_game(seed):
    """{key: value}; empty for a fresh install."""
    rng = random.Random(f"saved-{seed}")
    if rng.random() < 0.12:
        return {}
    v = {"FirstGame": 1, "FirstGame1": 1, "FirstGame2": 1, "Score": balance(rng), "Gems": balance(rng),
         "Music": round(rng.random(), 3), "Sound": round(rng.random(), 3), "Senstivity": round(rng.random(), 3)}
    for played, key, levels in PLAY_MODES:
        v[key] = rng.randint(1, levels)
        v[played] = rng.randint(1, v[key])
    owned = [0] + [g for g in range(1, len(GUN_KEYS)) if rng.random() < 0.4]
    equipped = rng.choice(owned)
    for g, key in enumerate(GUN_KEYS):
        v[key] = 2 if g == equipped else 1 if g in owned else 0
    v["gun"] = equipped
    cannons = [0] + [c for c in range(1, CANNONS) if rng.random() < 0.3]
    for c in cannons[1:]:
        v[f"Cannon{c}Btn"] = f"Cannon{c}Btn1"
    v["canonTex"] = rng.choice(cannons)
    return v
