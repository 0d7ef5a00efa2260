"""The real game in a window, played with real X input (xdotool) as a person plays it.

The game runs with no script on a fresh store and --dump FILE: SIGUSR1 makes it write the state
document (docs/headless.md) at the end of its next frame, and it writes it once more at quit.
Positions come from the document's `pressable` and `tagsOnScreen` (1920x1080 reference pixels,
origin bottom left), placed in the window as the client letterboxes them.
"""
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import prefs_db  # noqa: E402

REF_W, REF_H = 1920.0, 1080.0
X_BUTTON = (REF_W - 90, REF_H - 90)  # a full-screen test ad's close button (client/service_overlay.cpp)


class FlowFailed(Exception):
    pass


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


class Game:
    def __init__(self, ringshot, out_dir, name, extra=(), bare=False):
        """bare: no options at all, the store where a player's is (XDG_DATA_HOME, here a folder of
        the flow's own); no state document then."""
        self.out_dir = out_dir
        self.name = name
        self.ringshot = ringshot
        os.makedirs(out_dir, exist_ok=True)
        # Each flow its own folder: the replays are written beside the store, and flows run side by side.
        data_home = os.path.join(out_dir, name + ".data")
        self.prefs = os.path.join(data_home, "ringshot", "prefs.db")
        if not bare:
            os.makedirs(os.path.dirname(self.prefs), exist_ok=True)
        self.dump = os.path.join(out_dir, name + ".state.json")
        for stale in (self.prefs, self.prefs + "-wal", self.prefs + "-shm", self.dump):
            if os.path.exists(stale):
                os.remove(stale)
        self.log_path = os.path.join(out_dir, name + ".log")
        self.log = open(self.log_path, "w")
        env = dict(os.environ)
        env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
        args = [ringshot, "--prefs", self.prefs, "--dump", self.dump, *extra]
        if bare:
            env["XDG_DATA_HOME"] = data_home
            args = [ringshot]
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, env=env)
        self.window = None
        self.listening = False
        self.close_ads = True
        self.ads_closed = []
        self.shots = 0
        self.doc = {}

    # --- the window ---------------------------------------------------------------------------
    def find_window(self, timeout=60):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.alive()
            r = subprocess.run(["xdotool", "search", "--name", "^Ringshot$"], capture_output=True, text=True)
            ids = r.stdout.split()
            if ids:
                self.window = ids[0]
                return self.window
            time.sleep(0.2)
        raise FlowFailed("no window came up")

    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        g = dict(line.split("=", 1) for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def to_window(self, ref):
        """A reference pixel as a window position (the largest 16:9 viewport, centred)."""
        _, _, w, h = self.geometry()
        if w * 9 <= h * 16:
            vw, vh = w, w * 9 // 16
        else:
            vw, vh = h * 16 // 9, h
        vx, vy = (w - vw) // 2, (h - vh) // 2
        return round(vx + ref[0] * vw / REF_W), round(vy + (REF_H - ref[1]) * vh / REF_H)

    def move(self, ref):
        x, y = self.to_window(ref)
        xdotool("mousemove", "--window", self.window, x, y)

    def click_at(self, ref):
        self.move(ref)
        xdotool("click", "1")

    def key(self, name):
        xdotool("key", "--window", self.window, name)

    def screenshot(self, label):
        """The whole X screen as a PNG (what a person sees)."""
        self.shots += 1
        path = os.path.join(self.out_dir, "%s-%02d-%s.png" % (self.name, self.shots, label))
        subprocess.run(["import", "-window", "root", path], check=True, capture_output=True)
        return path

    def window_shot(self, label):
        """The game's window alone as a PNG."""
        self.shots += 1
        path = os.path.join(self.out_dir, "%s-%02d-%s.png" % (self.name, self.shots, label))
        subprocess.run(["import", "-window", self.window, path], check=True, capture_output=True)
        return path

    @staticmethod
    def difference(a, b):
        """ImageMagick's normalised root-mean-square difference of two pictures (0 the same, 1 opposite)."""
        r = subprocess.run(["compare", "-metric", "RMSE", a, b, "null:"], capture_output=True, text=True)
        # "1234.5 (0.0188)" on stderr; exit 1 only says they differ.
        text = r.stderr.strip()
        if "(" not in text:
            raise FlowFailed("compare: " + text)
        return float(text.split("(")[1].split(")")[0])

    # --- the game's state ---------------------------------------------------------------------
    def alive(self):
        if self.proc.poll() is not None:
            self.log.flush()
            with open(self.log_path, errors="replace") as f:
                headless = "running headless" in f.read()
            why = "no window came up, the game ran headless" if headless else "the game ended"
            raise FlowFailed("%s (exit %s); see %s" % (why, self.proc.returncode, self.log_path))

    def state(self, timeout=20):
        """Asks for the state document and waits for it."""
        if not self.listening:
            # The first document comes by itself once the game hears the signal.
            self.wait_for_file(60)
            self.listening = True
        self.alive()
        if os.path.exists(self.dump):
            os.remove(self.dump)
        self.proc.send_signal(signal.SIGUSR1)
        return self.wait_for_file(timeout)

    def wait_for_file(self, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if os.path.exists(self.dump):
                with open(self.dump) as f:
                    self.doc = json.load(f)
                return self.doc
            self.alive()
            time.sleep(0.02)
        raise FlowFailed("no state document within %s s" % timeout)

    def until(self, what, test, timeout=60, every=0.1):
        """Polls the state until test(doc) is true; returns the document. With close_ads set, a
        full-screen ad that comes up meanwhile is closed with its X, as a player would."""
        end = time.monotonic() + timeout
        while True:
            doc = self.state()
            if self.close_ads and doc.get("fullScreenAd"):
                # What the document shows under it is the game held still.
                self.ads_closed.append(doc["fullScreenAd"])
                self.click_at(X_BUTTON)
                time.sleep(0.1)
                continue
            if test(doc):
                return doc
            if time.monotonic() > end:
                self.screenshot("timeout")
                raise FlowFailed("timed out waiting for " + what + self.describe(doc))
            time.sleep(every)

    @staticmethod
    def describe(doc):
        pressable = sorted(doc.get("pressable", {}))
        return " (scene %s; pressable: %s)" % (doc.get("scene"), ", ".join(pressable[:40]))

    @staticmethod
    def find(doc, name):
        """The pressable named by `name`: its last part the object's name, the others its
        ancestors in order ("GunShopPage/CQ16Button")."""
        want = name.split("/")
        for path, e in doc.get("pressable", {}).items():
            parts = path.split("/")
            if parts[-1] != want[-1]:
                continue
            it = iter(parts[:-1])
            if all(any(p == w for p in it) for w in want[:-1]):
                return path, e
        return None

    def wait_pressable(self, name, timeout=60):
        doc = self.until("a pressable " + name, lambda d: self.find(d, name) is not None, timeout)
        return self.find(doc, name)

    def press(self, name, timeout=60):
        """Waits until `name` can be pressed and holds still (panels slide in), then clicks its
        centre."""
        end = time.monotonic() + timeout
        path, e = self.wait_pressable(name, timeout)
        while True:
            time.sleep(0.15)
            again = self.find(self.until("no ad over " + name, lambda d: True, timeout), name)
            if again and abs(again[1]["at"][0] - e["at"][0]) < 0.5 and abs(again[1]["at"][1] - e["at"][1]) < 0.5:
                break
            if time.monotonic() > end:
                raise FlowFailed("%s did not hold still%s" % (name, self.describe(self.doc)))
            path, e = again or self.wait_pressable(name, max(1, end - time.monotonic()))
        self.click_at(e["at"])
        return path

    def shoot(self, tag, timeout=30):
        """Presses the fire area, drags until the gun's ray (the state's `aim`) meets the nearest
        `tag`, holds past the arming time and lets go. True when the aim settled on it."""
        path, area = self.wait_pressable("FireArea", timeout)
        self.move(area["at"])
        x, y = self.to_window(area["at"])
        xdotool("mousedown", "1")
        pressed = self.state()["frames"]
        time.sleep(0.35)  # the press re-centres the view first
        _, _, w, _ = self.geometry()
        per_ref = w / REF_W  # window units per reference pixel (16:9 or wider)
        settled, steady = False, 0
        for _ in range(20):
            doc = self.state()
            at, aim = doc["tagsOnScreen"].get(tag), doc.get("aim")
            if at is None or aim is None:
                break
            ex, ey = aim["at"][0] - at[0], aim["at"][1] - at[1]
            if aim["tag"] == tag and abs(ex) < 2 and abs(ey) < 2:
                # The view eases towards where the drag points: on it twice running, it has arrived.
                steady += 1
                if steady == 2:
                    settled = True
                    break
                time.sleep(0.12)
                continue
            steady = 0
            # A drag to the right turns the view right (the target moves left); a drag down
            # lifts the target; one reference pixel of drag about one pixel on screen.
            x -= ex * per_ref
            y += ey * per_ref
            xdotool("mousemove", "--window", self.window, round(x), round(y))
            time.sleep(0.12)
        # Held past the arming time (0.3 s of game time) however slowly the frames come.
        self.wait_frames(20, since=pressed)
        xdotool("mouseup", "1")
        return settled

    def wait_frames(self, n, since=None, timeout=60):
        """Until n frames have run (since the frame count `since`): game time goes by frames, not
        by the wall clock, on a slow machine."""
        start = self.state()["frames"] if since is None else since
        self.until("%d frames" % n, lambda d: d["frames"] >= start + n, timeout, every=0.05)

    def pref(self, key):
        return self.doc.get("prefs", {}).get(key)

    def stored(self):
        """The store file as the game left it: (integrity, {key: value})."""
        integrity, values, problems = prefs_db.read_store(self.prefs)
        if problems:
            raise FlowFailed("store values of the wrong type: " + "; ".join(problems))
        return integrity, {k: v for k, (_, v) in values.items()}

    # --- the end ------------------------------------------------------------------------------
    def wait_exit(self, timeout=30):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise FlowFailed("the game did not end within %s s" % timeout)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
