#!/usr/bin/env python3
"""Kill trials: the game plays headless on one store file (range, tournament and cannon levels
through the menu, gun and cannon purchases) and is killed with SIGKILL at a random moment. After each kill the
store must pass SQLite's integrity check, open in the game without being set aside, hold every value
with its key's type, and hold exactly what the last committed frame wrote (or the frame in flight).

The game appends each commit's values to a trace (--commit-trace) before writing them; replaying the
trace over the store as it was before the trial gives what the file must hold. A store that matches
an earlier commit lost frames; one that matches none is corrupt.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from prefs_db import read_store  # noqa: E402


def read_trace(path):
    entries = []
    if not os.path.exists(path):
        return entries
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.endswith("\n"):
                break  # cut short by the kill: that commit had not started
            entries.append(json.loads(line)["values"])
    return entries


def same(a, b):
    if a.keys() != b.keys():
        return False
    for k in a:
        (ta, va), (tb, vb) = a[k], b[k]
        if ta != tb:
            return False
        if ta == 1:
            if abs(float(va) - float(vb)) > 1e-6 * max(1.0, abs(float(va))):
                return False
        elif va != vb:
            return False
    return True


def play_script(values):
    """One round: a range level, a tournament level, a cannon level, a gun and a cannon, from the stored unlocks."""
    def unlocked(key):
        v = values.get(key, (0, 1))[1]
        return max(1, min(15, v if isinstance(v, int) else 1))

    u1, u2 = unlocked("LevelUnlock1"), unlocked("LevelUnlock2")
    # The game starts as a player starts it: the first scene loads the menu.
    menu = ["until scene MainMenu timeout 15", "frames 1"]
    lines = menu + ["call MenuManager.GiveFreeCash 900", "call MenuManager.GiveFreeGems 15",
             "click Play", "click IndoorMode", f"click ShootingLevel{u1}",
             "until scene IndoorShooting timeout 5", "frames 2"]
    if u1 in (3, 8):  # robots and dogs, no rings: the rewarded skip
        lines += ["call GameMangerIndoor.skiplevel", "until scene IndoorShooting timeout 6", "frames 2",
                  "call GameMangerIndoor.Home"]
    else:
        lines += ["shoot 15", "shoot 15", "shoot 15", "until active LevelCompletePanel timeout 4",
                  "click LevelCompletePanel/Next"]
    lines += ["until scene MainMenu timeout 8", "restart"] + menu + [
              "click Play", "click TournamentMode", f"click ShootingLevel{u2}",
              "until scene OutdoorShooting timeout 5", "frames 2",
              "shoot 15", "shoot 15", "shoot 15", "until active LevelCompletePanel timeout 4",
              "click LevelCompletePanel/Next", "until scene MainMenu timeout 8", "restart"] + menu
    u0 = max(1, min(30, values.get("LevelUnlock", (0, 1))[1] if isinstance(values.get("LevelUnlock", (0, 1))[1], int) else 1))
    lines += ["click Play", "click CannonMode", f"click CannonLevel{u0}", "until scene CanonShooting timeout 5",
              "frames 2"] + ["fire-at Target", "wait 0.5"] * 6 + ["call TouchScreenTest.Home",
                                                               "until scene MainMenu timeout 8", "frames 1"]
    gun = random.choice(["CQ16Button", "CarbineButton", "SniperButton", "RevolverButton"])
    lines += ["click GunShop", f"click {gun}", "click SelectWeaponBtn", "click SelectWeaponBtn",
              "click GunShopPage/Back", "frames 1"]
    cannon = random.randrange(0, 20)
    lines += ["click CannonShop", f"click Cannon{cannon}Btn", "click CanonSelected", "click CannonShopPage/Back",
              "frames 2"]
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("trials", type=int)
    ap.add_argument("--seed", type=int, default=int(time.time()))
    args = ap.parse_args()
    random.seed(args.seed)
    work = tempfile.mkdtemp(prefix="ringshot-trials-")
    store = os.path.join(work, "prefs.db")
    trace = os.path.join(work, "trace.jsonl")
    script = os.path.join(work, "play.txt")
    opencheck = os.path.join(work, "open.txt")
    # A copy, so that a rebuild during a long series does not change the game under it.
    binary = os.path.join(work, "ringshot")
    shutil.copy2(args.binary, binary)
    args.binary = binary
    with open(opencheck, "w") as f:
        f.write("until scene MainMenu timeout 15\nframes 2\n")

    # How long one round takes, so that kills fall anywhere in it.
    with open(script, "w") as f:
        f.write(play_script({}))
    scratch = os.path.join(work, "scratch.db")
    t0 = time.monotonic()
    subprocess.run([args.binary, "--headless", "--quiet", "--prefs", scratch, "--script", script],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    round_time = max(0.05, time.monotonic() - t0)

    corrupt, mismatched, bad_types, failed_open, killed, finished = 0, 0, 0, 0, 0, 0
    largest_loss, losses = 0, []
    _, before, _ = read_store(store)
    for trial in range(args.trials):
        with open(script, "w") as f:
            f.write(play_script(before))
        if os.path.exists(trace):
            os.remove(trace)
        proc = subprocess.Popen([args.binary, "--headless", "--quiet", "--prefs", store, "--script", script,
                                 "--commit-trace", trace, "--seed", str(trial + 1)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(random.uniform(0, round_time * 1.1))
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            killed += 1
        else:
            finished += 1
        proc.wait()

        integrity, after, problems = read_store(store)
        ok = True
        if integrity != "ok":
            corrupt += 1
            ok = False
            print(f"trial {trial}: integrity check: {integrity}")
        if problems:
            bad_types += 1
            ok = False
            print(f"trial {trial}: values of the wrong type: {problems[:5]}")
        entries = read_trace(trace)
        states = [dict(before)]
        for e in entries:
            s = dict(states[-1])
            for k, (t, v) in e.items():
                s[k] = (t, v)
            states.append(s)
        match = next((i for i in range(len(states) - 1, -1, -1) if same(states[i], after)), None)
        if match is None:
            mismatched += 1
            ok = False
            print(f"trial {trial}: the store matches no committed frame ({len(entries)} commits traced)")
        else:
            # The last traced commit may have been in flight when the kill came.
            loss = max(0, len(entries) - 1 - match)
            losses.append(loss)
            largest_loss = max(largest_loss, loss)
            if loss > 0:
                print(f"trial {trial}: {loss} committed frame(s) lost")

        # The game opens it as it is: nothing set aside, the menu comes up.
        rc = subprocess.run([args.binary, "--headless", "--quiet", "--prefs", store, "--script", opencheck],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60).returncode
        aside = [n for n in os.listdir(work) if ".corrupt-" in n or ".foreign-" in n]
        if rc != 0 or aside:
            failed_open += 1
            ok = False
            print(f"trial {trial}: the game did not open the store cleanly (exit {rc}, set aside: {aside})")
            for n in aside:
                os.remove(os.path.join(work, n))
        _, before, _ = read_store(store)
        if (trial + 1) % 100 == 0:
            print(f"{trial + 1} trials, largest loss so far {largest_loss}", flush=True)
        if not ok and os.environ.get("TRIALS_KEEP"):
            print(f"kept {work}")
            return 1

    final = {k: before.get(k, (0, 0))[1] for k in ("LevelUnlock1", "LevelUnlock2", "Score", "Gems", "CQ16",
                                                   "Carbine", "Sniper", "canonTex")}
    print(f"{args.trials} trials (seed {args.seed}, round {round_time:.2f} s): {killed} killed mid-run, "
          f"{finished} finished first; corrupt stores {corrupt}, matching no committed frame {mismatched}, "
          f"wrong types {bad_types}, not opened cleanly {failed_open}; largest loss {largest_loss} committed "
          f"frame(s); final {final}")
    subprocess.run(["rm", "-rf", work])
    return 0 if corrupt == mismatched == bad_types == failed_open == 0 and largest_loss == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
