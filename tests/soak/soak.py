#!/usr/bin/env python3
"""The soak: N sessions of the random walk (ringshot --headless --walk), each on its own random
service world and saved game drawn from its seed, run in parallel over the cores and checked after
each (checks.py). Prints a summary: sessions, failures by kind, wall time, what the walks reached.
A failing session's world, saved game, store, event table, state document and log stay in
OUT/seed-S with the command that replays it; the others are removed.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, HERE)
import checks  # noqa: E402
from prefs_db import FLOAT_KEYS, owned_cannons, owned_guns, read_store, write_store  # noqa: E402
from saved_game import random_saved_game  # noqa: E402
from world import random_world  # noqa: E402

# As the sanitizer tests run: any report ends the process.
SANITIZER_ENV = {"ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1",
                 "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1"}
# The copy of the binary has no data/ beside it: the game's data is the tree's.
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def run_session(binary, seed, frames, out, timeout):
    work = os.path.join(out, f"seed-{seed}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "world.json"), "w") as f:
        json.dump(random_world(seed), f, indent=2)
    saved = random_saved_game(seed)
    if saved:
        write_store(os.path.join(work, "saved.db"), saved)
        shutil.copy(os.path.join(work, "saved.db"), os.path.join(work, "prefs.db"))
    _, before, _ = read_store(os.path.join(work, "prefs.db"))
    cmd = [binary, "--headless", "--quiet", "--walk", "--walk-frames", str(frames), "--seed", str(seed),
           "--services", os.path.join(work, "world.json"), "--prefs", os.path.join(work, "prefs.db"),
           "--dump", os.path.join(work, "state.json")]
    env = dict(os.environ, **SANITIZER_ENV)
    env.setdefault("RINGSHOT_DATA", os.path.normpath(DATA))
    t0 = time.monotonic()
    timed_out = False
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=timeout)
        rc, output = p.returncode, p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        timed_out, rc = True, -9
        output = (e.stdout or b"").decode("utf-8", "replace")
    seconds = time.monotonic() - t0
    with open(os.path.join(work, "log.txt"), "w") as f:
        f.write(output)
    failures = checks.session(before, work, rc, timed_out, output)
    summary = next((l for l in reversed(output.splitlines()) if l.startswith("walk: ")), "")
    reached = reached_by(before, work)
    if not failures:
        shutil.rmtree(work)
    return seed, failures, seconds, summary, reached


def level_replays(work):
    """The replays of the session's levels (replays/ beside its store), the level it was in last."""
    folder = os.path.join(work, "replays")
    if not os.path.isdir(folder):
        return []
    names = sorted(n for n in os.listdir(folder) if n.endswith(".rsreplay") and n != "in-progress.rsreplay")
    if os.path.exists(os.path.join(folder, "in-progress.rsreplay")):
        names.append("in-progress.rsreplay")  # the level under way when the session ended
    return [os.path.join(folder, n) for n in names[-3:]]


def reached_by(before, work):
    """What the session did, from its state document and store: ads, rewards, levels, purchases."""
    reached = collections.Counter()
    try:
        with open(os.path.join(work, "state.json")) as f:
            state = json.load(f)
        world = state["services"]["world"]
    except (OSError, ValueError, KeyError):
        return reached
    reached["ads shown"] = len(world["adsShown"])
    reached["rewards paid"] = world["rewardsPaid"]
    for event in state["events"]:  # the result panels' events, one a level played out
        reached["levels won"] += "_Level_Won_" in event
        reached["levels failed"] += "_Level_Fail_" in event
    _, after, _ = read_store(os.path.join(work, "prefs.db"))
    reached["guns bought"] = len(owned_guns(after) - owned_guns(before))
    reached["cannons bought"] = len(owned_cannons(after) - owned_cannons(before))
    reached["sessions with settings moved"] = int(any(after.get(k) != before.get(k) for k in FLOAT_KEYS)
                                                  and bool(before))
    return reached


def walk_counts(summary):
    """{"presses": n, ..., "scene MainMenu": n} from the walk's last line."""
    counts = collections.Counter()
    m = re.match(r"walk: \d+ frames;(.*); scenes entered:(.*)", summary)
    if m:
        for what, n in re.findall(r"(\w+) (\d+)", m.group(1)):
            counts[what] += int(n)
        for name, n in re.findall(r"(\w+) (\d+)", m.group(2)):
            counts["sessions in " + name] += 1
    return counts


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("binary")
    ap.add_argument("sessions", type=int)
    ap.add_argument("--seed", type=int, default=None, help="the first session's seed (default: from the clock)")
    ap.add_argument("--frames", type=int, default=12000, help="frames each walk lasts (200 s)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--out", default="build/soak")
    ap.add_argument("--timeout", type=float, default=120, help="seconds a session may take before it counts as hung")
    ap.add_argument("--replay", default="scripts/soak.sh", help="the command the replay line names")
    args = ap.parse_args()
    if args.sessions < 1 or args.frames < 1 or args.jobs < 1:
        ap.error("sessions, frames and jobs must be at least 1")
    base = args.seed if args.seed is not None else int(time.time()) % 1000000 * 1000
    os.makedirs(args.out, exist_ok=True)
    # A copy, so that a rebuild during a long soak does not change the game under it.
    binary = os.path.join(args.out, "ringshot")
    shutil.copy2(args.binary, binary)
    print(f"soak: {args.sessions} sessions of {args.frames} frames from seed {base} on {args.jobs} cores", flush=True)
    t0 = time.monotonic()
    kinds, failed, counts, slowest = collections.Counter(), [], collections.Counter(), 0.0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(run_session, binary, base + i, args.frames, args.out, args.timeout)
                for i in range(args.sessions)]
        for done, job in enumerate(concurrent.futures.as_completed(jobs), 1):
            seed, failures, seconds, summary, reached = job.result()
            slowest = max(slowest, seconds)
            counts += walk_counts(summary)
            counts.update(reached)
            if failures:
                failed.append(seed)
                for kind in {k for k, _ in failures}:
                    kinds[kind] += 1
                print(f"seed {seed}: FAILED")
                for kind, message in failures:
                    print(f"  {kind}: {message}")
                print(f"  kept in {args.out}/seed-{seed}; replay: {args.replay} 1 --seed {seed} --frames {args.frames}")
                for level in level_replays(os.path.join(args.out, f"seed-{seed}")):
                    print(f"  level replay: RINGSHOT_DATA={os.path.normpath(DATA)} {binary} --headless --replay {level}"
                          f" --dump {level}.state.json")
            if done % 100 == 0:
                print(f"  {done} sessions done, {len(failed)} failed", flush=True)
    wall = time.monotonic() - t0
    print(f"soak: {args.sessions} sessions, {len(failed)} failed"
          + (" (" + ", ".join(f"{k} {n}" for k, n in sorted(kinds.items())) + ")" if kinds else "")
          + f"; wall time {wall:.0f} s (slowest session {slowest:.0f} s)")
    print("walks reached: " + ", ".join(f"{k} {n}" for k, n in sorted(counts.items())))
    if failed:
        print("failed seeds: " + " ".join(str(s) for s in sorted(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
