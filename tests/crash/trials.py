#!/usr/bin/env python3
"""Kill trials: the game plays headless on one store file (range, tournament and cannon levels
through the menu, gun and cannon purchases) and is killed with SIGKILL at a random moment. After each kill the
store must pass SQLite's integrity check, open in the game without being set aside, hold every value
with its key's type, and hold exactly what the last committed frame wrote (or the frame in flight).

The game appends each commit's values to a trace (--commit-trace) before writing them; replaying the
trace over the store as it was before the trial gives what the file must hold. A store that matches
an earlier commit lost frames; one that matches none is corrupt.

Then rounds where the store cannot take everything: under a file-size limit a little above its size,
and on a small filesystem filled to within a few kB (a tmpfs, where the machine lets us mount one;
otherwise skipped with a line). There the game must not die (a write past a file-size limit raises
SIGXFSZ), and the store must stay whole: intact, opened without being set aside, holding the state of some
committed frame (frames it could not write are lost by design: the game says progress is not saved).
"""
import argparse
import json
import os
import random
import resource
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


def states_of(before, entries):
    """The store as each traced commit leaves it, the state before them first."""
    states = [dict(before)]
    for e in entries:
        s = dict(states[-1])
        for k, (t, v) in e.items():
            s[k] = (t, v)
        states.append(s)
    return states


def opens_cleanly(binary, store, opencheck, preexec=None):
    """The game opens the store as it is: the menu comes up and nothing is set aside."""
    folder = os.path.dirname(store)
    rc = subprocess.run([binary, "--headless", "--quiet", "--prefs", store, "--script", opencheck],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60,
                        preexec_fn=preexec).returncode
    aside = [n for n in os.listdir(folder) if ".corrupt-" in n or ".foreign-" in n]
    for n in aside:
        os.remove(os.path.join(folder, n))
    return rc, aside


def mount_small_fs(where, size_kb):
    """A tmpfs of size_kb at `where`, or the reason there is none."""
    os.makedirs(where, exist_ok=True)
    if os.geteuid() != 0:
        return "not root, so no tmpfs can be mounted"
    p = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size_kb}k", "tmpfs", where],
                       capture_output=True, text=True)
    return None if p.returncode == 0 else "mount: " + (p.stderr.strip() or f"exit {p.returncode}")


def fill(folder, leave):
    """Fills the filesystem of `folder` to within `leave` bytes."""
    st = os.statvfs(folder)
    free = st.f_bavail * st.f_frsize
    with open(os.path.join(folder, "filler"), "wb") as f:
        try:
            f.write(b"\0" * max(0, free - leave))
            f.flush()
            os.fsync(f.fileno())
        except OSError:
            pass


def tight_round(binary, script, store, trace, opencheck, before, preexec, kill_after):
    """One round where the store cannot take everything; a list of what went wrong."""
    problems = []
    if os.path.exists(trace):
        os.remove(trace)
    proc = subprocess.Popen([binary, "--headless", "--quiet", "--prefs", store, "--script", script,
                             "--commit-trace", trace, "--seed", str(random.randrange(1, 1 << 30))],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=preexec)
    if kill_after is None:
        rc = proc.wait(timeout=180)
        if rc != 0:
            problems.append(f"the game ended with exit {rc}" + (" (SIGXFSZ)" if rc == -signal.SIGXFSZ else ""))
    else:
        time.sleep(kill_after)
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
        elif proc.returncode != 0:
            problems.append(f"the game ended with exit {proc.returncode} before the kill")
        proc.wait()
    # Read from a copy elsewhere: the reader needs room of its own for the WAL's index.
    scratch = os.path.join(os.path.dirname(trace), "tight-copy")
    shutil.rmtree(scratch, ignore_errors=True)
    os.mkdir(scratch)
    for suffix in ("", "-wal"):
        if os.path.exists(store + suffix):
            shutil.copy(store + suffix, os.path.join(scratch, "prefs.db" + suffix))
    integrity, after, wrong = read_store(os.path.join(scratch, "prefs.db"))
    shutil.rmtree(scratch)
    if integrity != "ok":
        problems.append(f"integrity check: {integrity}")
    if wrong:
        problems.append(f"values of the wrong type: {wrong[:5]}")
    entries = read_trace(trace)
    # Under a file-size limit the trace itself may be cut short; then only what it holds is known.
    cut = os.path.exists(trace) and os.path.getsize(trace) > 0 and not open(trace, "rb").read().endswith(b"\n")
    states = states_of(before, entries)
    match = None if cut else next((i for i in range(len(states) - 1, -1, -1) if same(states[i], after)), None)
    if not cut and match is None:
        problems.append(f"the store matches no committed frame ({len(entries)} commits traced)")
    # The last traced commit may have been in flight when a kill came.
    short = match is not None and match < len(states) - (1 if kill_after is None else 2)
    rc, aside = opens_cleanly(binary, store, opencheck, preexec)
    if rc != 0 or aside:
        problems.append(f"the game did not open the store cleanly (exit {rc}, set aside: {aside})")
    return problems, short


def tight_rounds(args, work, binary, script, store, trace, opencheck, round_time):
    """Rounds under a file-size limit and on a small full filesystem, each from a copy of the store."""
    failed_total = 0
    _, before, _ = read_store(store)
    with open(script, "w") as f:
        f.write(play_script(before))
    kinds = ["a file-size limit", "a small full filesystem"]
    mnt = os.path.join(work, "small-fs")
    why = mount_small_fs(mnt, 512)
    if why:
        print(f"full-filesystem rounds skipped: {why}")
        kinds = kinds[:1]
    try:
        for kind in kinds:
            failed = short_rounds = 0
            for r in range(args.tight):
                # Half the rounds run to the end, so that the exit code is seen; half are killed.
                kill_after = None if r % 2 == 0 else random.uniform(0, round_time * 1.1)
                if kind == "a file-size limit":
                    folder = os.path.join(work, "limited")
                    shutil.rmtree(folder, ignore_errors=True)
                    os.mkdir(folder)
                    copy = os.path.join(folder, "prefs.db")
                    shutil.copy(store, copy)
                    # From under the store's -shm (32 kB) to room for a few WAL frames.
                    limit = os.path.getsize(copy) + random.randrange(0, 48 * 1024)

                    def preexec(limit=limit):
                        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
                    detail = f"limit {limit} bytes"
                else:
                    for n in os.listdir(mnt):  # the store's files and its replays folder
                        path = os.path.join(mnt, n)
                        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
                    copy = os.path.join(mnt, "prefs.db")
                    shutil.copy(store, copy)
                    leave = random.randrange(0, 48 * 1024)
                    fill(mnt, leave)
                    preexec = None
                    detail = f"{leave} bytes left free"
                problems, short = tight_round(binary, script, copy, trace, opencheck, before, preexec, kill_after)
                short_rounds += 1 if short else 0
                how = "run to the end" if kill_after is None else f"killed after {kill_after:.2f} s"
                for p in problems:
                    print(f"{kind}, {detail}, {how}: {p}")
                failed += 1 if problems else 0
            print(f"{args.tight} rounds on {kind}: {failed} failed; in {short_rounds} the store could not take "
                  f"every commit", flush=True)
            failed_total += failed
    finally:
        if not why:
            subprocess.run(["umount", mnt])
    return failed_total


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("trials", type=int)
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--tight", type=int, default=None,
                    help="rounds under a file-size limit and on a small full filesystem (default: trials / 5, at least 2)")
    args = ap.parse_args()
    if args.tight is None:
        args.tight = max(2, args.trials // 5)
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
    # The copy has no data folder beside it: it plays on the tree's.
    os.environ.setdefault("RINGSHOT_DATA", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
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
        states = states_of(before, entries)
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

        rc, aside = opens_cleanly(args.binary, store, opencheck)
        if rc != 0 or aside:
            failed_open += 1
            ok = False
            print(f"trial {trial}: the game did not open the store cleanly (exit {rc}, set aside: {aside})")
        _, before, _ = read_store(store)
        if (trial + 1) % 100 == 0:
            print(f"{trial + 1} trials, largest loss so far {largest_loss}", flush=True)
        if not ok and os.environ.get("TRIALS_KEEP"):
            print(f"kept {work}")
            return 1

    tight_failed = tight_rounds(args, work, args.binary, script, store, trace, opencheck, round_time)
    final = {k: before.get(k, (0, 0))[1] for k in ("LevelUnlock1", "LevelUnlock2", "Score", "Gems", "CQ16",
                                                   "Carbine", "Sniper", "canonTex")}
    print(f"{args.trials} trials (seed {args.seed}, round {round_time:.2f} s): {killed} killed mid-run, "
          f"{finished} finished first; corrupt stores {corrupt}, matching no committed frame {mismatched}, "
          f"wrong types {bad_types}, not opened cleanly {failed_open}; largest loss {largest_loss} committed "
          f"frame(s); final {final}")
    subprocess.run(["rm", "-rf", work])
    return 0 if corrupt == mismatched == bad_types == failed_open == tight_failed == 0 and largest_loss == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
