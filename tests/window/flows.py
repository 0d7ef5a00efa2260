#!/usr/bin/env python3
"""Window flows: the real binary started with no script, played with real X input.
Run under an X server (tests/client/xvfb.sh). Each flow starts the game on a fresh store.

  flows.py RINGSHOT OUT_DIR FLOW...      (FLOW: a name below, or "all")
"""
import json
import os
import subprocess
import sys
import time

from game import X_BUTTON, FlowFailed, Game, prefs_db, xdotool

MENU = "MainMenu"
EXIT_YES = (960 - 200, 540 - 110)  # the exit panel's Yes (scenes/main_menu.cpp: buildExitPanel)


def check(cond, what):
    if not cond:
        raise FlowFailed(what)


def menu_up(g):
    g.find_window()
    doc = g.until("the main menu", lambda d: d.get("scene") == MENU and g.find(d, "Play") is not None, 90)
    return doc


def flow_start(g):
    """Started with no options: Loading, then the menu, and it keeps running."""
    g.find_window()
    doc = g.until("the first scene", lambda d: d.get("scene") in ("Loading", MENU), 60)
    check(doc["scene"] == "Loading", "the first scene is %s" % doc["scene"])
    g.screenshot("loading")
    menu_up(g)
    shot = g.screenshot("menu")
    # The title's upper half, as the window shows it: a texture path that cut text short in the
    # window (and only there) left it empty.
    checker = os.path.join(os.path.dirname(g.ringshot), "tests", "client", "check_screenshot")
    if os.path.exists(checker):
        r = subprocess.run([checker, shot, "--text", "960", "842", "440", "36"], capture_output=True, text=True)
        check(r.returncode == 0, "the menu's title in the window: " + (r.stdout + r.stderr).strip())
    time.sleep(2)
    g.alive()
    check(g.state()["scene"] == MENU, "the menu did not stay")


def flow_plain(g):
    """`ringshot` and nothing else, as a person starts it: the window comes up, the menu writes its
    first-start settings to the player's store, and the exit question's Yes ends it with 0. (No
    state document here: the exit panel's Yes is found where main_menu.cpp puts it.)"""
    g.find_window()
    end = time.monotonic() + 90
    while not os.path.exists(g.prefs) or "Music" not in g.stored()[1]:
        g.alive()
        check(time.monotonic() < end, "the menu never wrote its first-start settings to " + g.prefs)
        time.sleep(0.3)
    time.sleep(2)
    g.alive()
    g.screenshot("menu")
    g.key("Escape")
    time.sleep(1.5)
    g.screenshot("exit-panel")
    g.click_at(EXIT_YES)
    rc = g.wait_exit(30)
    check(rc == 0, "exit code %s" % rc)
    integrity, stored = g.stored()
    check(integrity == "ok", "store integrity: " + integrity)


def flow_exit(g):
    """Esc on the menu asks whether to quit; Yes ends the program with 0."""
    menu_up(g)
    g.key("Escape")
    g.wait_pressable("ExitPanel/Yes", 20)
    time.sleep(0.5)  # the panel's own animation
    g.screenshot("exit-panel")
    g.press("ExitPanel/Yes")
    rc = g.wait_exit(30)
    check(rc == 0, "exit code %s" % rc)
    integrity, _ = g.stored()
    check(integrity == "ok", "store integrity: " + integrity)


def shown(doc, fmt=None):
    ads = doc["services"]["world"]["adsShown"]
    return [a for a in ads if fmt is None or a["format"] == fmt]


def flow_ad_close(g):
    """Free Coins shows a rewarded ad; presses on it reach nothing behind; its X closes it at
    once, pays nothing, and the press does not land on the menu afterwards."""
    g.close_ads = False
    doc = menu_up(g)
    coins = doc["prefs"].get("Score", 0)
    full_before = len([a for a in shown(doc) if a["format"] != "banner" and a["format"] not in ("adaptive", "mrec")])
    play = g.find(doc, "MenuPanel/Play")[1]["at"]
    gems = g.find(doc, "MenuPanel/FreeGems")[1]["at"]
    g.press("MenuPanel/FreeCoins")
    doc = g.until("the rewarded ad", lambda d: len(shown(d, "rewarded")) == 1, 30)
    time.sleep(0.5)
    g.screenshot("ad")
    # Presses where the menu's Play and Free Gems lie go to the ad, not the menu. (The X itself
    # lies over the menu's Settings.)
    g.click_at(play)
    g.click_at(gems)
    time.sleep(0.5)
    held = g.state()
    check(held["frames"] == doc["frames"] or held["frames"] - doc["frames"] <= 2,
          "the game's frames ran under the ad (%s -> %s)" % (doc["frames"], held["frames"]))
    t0 = time.monotonic()
    g.click_at(X_BUTTON)
    doc = g.until("the ad to close", lambda d: d["frames"] > held["frames"], 10, every=0.02)
    took = time.monotonic() - t0
    print("  X to closed: %.2f s" % took)
    check(took < 0.5, "the ad took %.2f s to close" % took)
    time.sleep(1.5)
    doc = g.state()
    g.screenshot("after-ad")
    check(doc["services"]["world"]["rewardsPaid"] == 0, "a reward was paid for an ad closed early")
    check(doc["prefs"].get("Score", 0) == coins, "coins changed: %s -> %s" % (coins, doc["prefs"].get("Score")))
    check(len(shown(doc, "rewarded")) == 1, "another rewarded ad came up")
    full = [a for a in shown(doc) if a["format"] not in ("banner", "adaptive", "mrec")]
    check(len(full) == full_before + 1, "another full-screen ad came up: %s" % full)
    check(doc["scene"] == MENU and g.find(doc, "MenuPanel/Play") is not None,
          "the menu is not as it was" + g.describe(doc))
    check(g.find(doc, "SettingsPanel/Close") is None and g.find(doc, "ModeSelectionPanel/Back") is None,
          "a press on the ad reached the menu" + g.describe(doc))


def pressable(g, doc, name):
    return g.find(doc, name) is not None


def open_level(g, mode, level):
    """From the menu: Play, the mode, the level's button."""
    g.press("MenuPanel/Play")
    g.press("ModeSelectionPanel/" + mode)
    g.press(("CannonLevel%d" if mode == "CannonMode" else "ShootingLevel%d") % level)


def flow_services_file(g):
    """--services FILE in the window: on a world whose rewarded ads last 1 s, Free Coins shows one
    that runs out on the service clock by itself and pays."""
    doc = menu_up(g)
    coins = doc["prefs"].get("Score", 0)
    g.close_ads = False
    g.press("MenuPanel/FreeCoins")
    doc = g.until("the rewarded ad paid", lambda d: d["services"]["world"]["rewardsPaid"] == 1, 20)
    check(len(shown(doc, "rewarded")) == 1, "rewarded ads shown: %s" % shown(doc, "rewarded"))
    doc = g.until("the coins", lambda d: d["prefs"].get("Score", 0) > coins, 10)
    print("  coins %s -> %s" % (coins, doc["prefs"].get("Score")))
    time.sleep(0.5)
    g.screenshot("paid")


SHORT_ADS = {net: {"rewarded": {"duration": 1}} for net in ("admob", "unity", "audience")}


def win_range_level_1(g):
    """Range level 1 (30 to win) shot at the bull's-eye until won; its complete panel up."""
    g.until("range level 1", lambda d: d["scene"] == "IndoorShooting" and pressable(g, d, "FireArea"), 60)
    g.screenshot("level")
    for shot in range(10):
        g.shoot("15")
        doc = g.state()
        if doc["prefs"].get("playerScore", 0) >= 30:
            break
        time.sleep(0.3)
    print("  shots: %d, score %s" % (shot + 1, doc["prefs"].get("playerScore")))
    check(doc["prefs"].get("playerScore", 0) >= 30, "level 1 not won: score %s" % doc["prefs"].get("playerScore"))
    g.wait_pressable("LevelCompletePanel/Next", 15)
    time.sleep(1)
    g.screenshot("won")


def flow_level_ad_close(g):
    """In a level (`--level 1`): won, 2x Coins shows a rewarded ad; its X, over the HUD's pause
    button, closes it and nothing else: no reward, no pause panel, no second ad."""
    g.find_window()
    win_range_level_1(g)
    g.close_ads = False
    doc = g.state()
    coins = doc["prefs"].get("Score", 0)
    full_before = len(full_screen(doc))
    g.press("LevelCompletePanel/Get2xCoins")
    doc = g.until("the rewarded ad", lambda d: d.get("fullScreenAd") is not None, 30)
    time.sleep(0.3)
    g.screenshot("ad")
    held = g.state()
    t0 = time.monotonic()
    g.click_at(X_BUTTON)
    g.until("the ad to close", lambda d: d["frames"] > held["frames"], 10, every=0.02)
    print("  X to closed: %.2f s" % (time.monotonic() - t0))
    time.sleep(2)
    doc = g.state()
    g.screenshot("after-ad")
    check(doc.get("fullScreenAd") is None and len(full_screen(doc)) == full_before + 1,
          "another full-screen ad came up: %s" % full_screen(doc))
    check(doc["services"]["world"]["rewardsPaid"] == 0, "a reward was paid for an ad closed early")
    check(doc["prefs"].get("Score", 0) == coins, "coins changed: %s -> %s" % (coins, doc["prefs"].get("Score")))
    check(not pressable(g, doc, "PausePanel/Resume"), "the X reached the pause button" + g.describe(doc))
    check(pressable(g, doc, "LevelCompletePanel/Next"), "the complete panel is gone" + g.describe(doc))


def full_screen(doc):
    return [a for a in shown(doc) if a["format"] not in ("banner", "adaptive", "mrec")]


def flow_range(g):
    """Play, the range, level 1: shot until won, Next, and the range's level list is back with
    level 2 open (and nothing of the main menu pressable beneath it)."""
    menu_up(g)
    open_level(g, "IndoorMode", 1)
    win_range_level_1(g)
    g.press("LevelCompletePanel/Next")
    doc = g.until("the range's level list", lambda d: d["scene"] == MENU and pressable(g, d, "ShootingLevel2"), 60)
    time.sleep(1)
    doc = g.state()
    g.screenshot("level-list")
    check(doc["prefs"].get("LevelUnlock1") == 2, "LevelUnlock1 is %s" % doc["prefs"].get("LevelUnlock1"))
    check(not pressable(g, doc, "ShootingLevel3"), "level 3 is open")
    live = [p for p in doc["pressable"] if p.startswith("Canvas/MenuPanel/")]
    check(not live, "the main menu is live under the level list: %s" % live)


def flow_gun_shop(g):
    """With 1500 coins: the gun shop, the CQ16 bought, then equipped; the store file keeps it."""
    prefs_db.write_store(g.prefs, {"Score": 1500})
    menu_up(g)
    g.press("MenuPanel/GunShop")
    g.press("GunShopPage/CQ16Button")
    g.until("the CQ16's price", lambda d: d["texts"].get("Canvas/GunShopPage/GunPrice") == "1500"
            or any(p.endswith("GunPrice") and t == "1500" for p, t in d["texts"].items()), 20)
    g.press("GunShopPage/SelectWeaponBtn")
    doc = g.until("the CQ16 bought", lambda d: d["prefs"].get("CQ16") == 1, 20)
    check(doc["prefs"].get("Score") == 0, "coins after buying: %s" % doc["prefs"].get("Score"))
    time.sleep(0.5)
    g.press("GunShopPage/SelectWeaponBtn")
    doc = g.until("the CQ16 equipped", lambda d: d["prefs"].get("CQ16") == 2, 20)
    check(doc["prefs"].get("gun") == 1 and doc["prefs"].get("Revolver") == 1,
          "gun %s, Revolver %s" % (doc["prefs"].get("gun"), doc["prefs"].get("Revolver")))
    time.sleep(0.5)
    g.screenshot("equipped")
    quit_by_exit_panel(g)
    _, stored = g.stored()
    check(stored.get("CQ16") == 2 and stored.get("gun") == 1 and stored.get("Score") == 0,
          "the store file: CQ16 %s, gun %s, Score %s" % (stored.get("CQ16"), stored.get("gun"), stored.get("Score")))


def flow_settings(g):
    """Settings: the music slider dragged from its top to the middle; stored on Close."""
    menu_up(g)
    g.press("MenuPanel/Settings")
    path, slider = g.wait_pressable("SettingsPanel/MusicSlider", 20)
    time.sleep(0.8)  # the panel slides in
    path, slider = g.wait_pressable("SettingsPanel/MusicSlider", 20)
    a, b = slider["from"], slider["to"]
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    g.move(b)
    xdotool("mousedown", "1")
    time.sleep(0.1)
    for k in range(1, 6):
        t = k / 5
        g.move((b[0] + (mid[0] - b[0]) * t, b[1] + (mid[1] - b[1]) * t))
        time.sleep(0.05)
    xdotool("mouseup", "1")
    doc = g.until("the music at about half", lambda d: abs(d["prefs"].get("Music", 1) - 0.5) < 0.05, 10)
    g.screenshot("slider")
    g.press("SettingsPanel/Close")
    time.sleep(1)
    quit_by_exit_panel(g)
    _, stored = g.stored()
    check(abs(stored.get("Music", 1) - 0.5) < 0.05, "the store file's Music: %s" % stored.get("Music"))


def win_cannon_stand(g, shots=None):
    """Cannon level 1 from the menu: taps on the targets until the first stand is won. With `shots`,
    a screenshot half a second after each of the first taps, the stand mid-collapse."""
    menu_up(g)
    open_level(g, "CannonMode", 1)
    g.until("cannon level 1", lambda d: d["scene"] == "CanonShooting" and "Target" in d["tagsOnScreen"], 60)
    time.sleep(1)
    g.screenshot("stand")
    won = lambda d: pressable(g, d, "LevelCompletePanel/Next") or pressable(g, d, "StageButtons/Home")
    taps = 0
    for taps in range(1, 40):
        doc = g.state()
        if won(doc) or doc["texts"].get("Canvas/HUD/NumberOfBalls") == "0":
            break
        at = doc["tagsOnScreen"].get("Target")
        if at is None:
            time.sleep(0.3)
            continue
        g.click_at(at)
        if shots is not None and taps <= 2:
            time.sleep(1.0)
            shots.append(g.screenshot("collapse-%d" % taps))
        g.wait_frames(60, since=doc["frames"])  # the ball's flight, and the target counted
    doc = g.until("the stand won", won, 20)
    print("  taps: %d" % taps)
    return doc


def flow_cannon(g):
    """Play, the cannon mode, level 1: taps on the targets until the first stand is won."""
    win_cannon_stand(g)
    time.sleep(1)
    g.screenshot("stand-won")


REPLAY_LABEL = "ReplayLabel/ReplaySpeed"


def replays(g):
    folder = os.path.join(os.path.dirname(g.prefs), "replays")
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".rsreplay"))


def watch_playback(g, what):
    """A playback in the window: its label, the speed keys, then the menu when it ends."""
    doc = g.until(what, lambda d: d["scene"] == "CanonShooting" and REPLAY_LABEL in d["texts"], 60)
    check(doc["texts"][REPLAY_LABEL] == "Replay \u00d71", "the label: %r" % doc["texts"][REPLAY_LABEL])
    g.key("period")
    g.until("the label at x2", lambda d: d["texts"].get(REPLAY_LABEL) == "Replay \u00d72", 10)
    # Then at half speed, so a loaded machine still pauses it before a stand of a few seconds ends.
    g.key("comma")
    g.key("comma")
    g.until("the label at x0.5", lambda d: d["texts"].get(REPLAY_LABEL) == "Replay \u00d70.5", 10)
    # The first ball's flight and the stand's collapse, paused half a second of game after the tap.
    g.until("the first ball fired", lambda d: d["texts"].get("Canvas/HUD/NumberOfBalls") == "4", 30, every=0.02)
    time.sleep(1.0)
    g.key("p")
    g.until("paused", lambda d: d["texts"].get(REPLAY_LABEL, "").startswith("Replay paused"), 10)
    shot = g.screenshot("replay-paused")
    frames = g.state()["frames"]
    time.sleep(1)
    check(g.state()["frames"] == frames, "the playback went on while paused")
    g.key("p")
    g.key("period")
    g.until("the label back at x1", lambda d: d["texts"].get(REPLAY_LABEL) == "Replay \u00d71", 10)
    menu_up(g)
    return shot


def flow_replay(g):
    """A cannon stand won by hand, watched again from the result panel (the menu after it); then
    `--replay FILE` of it in a new window, and headless: the same knock counts and gems."""
    for stale in replays(g):  # an earlier run's
        os.remove(stale)
    shots = []
    win_cannon_stand(g, shots)
    g.press("LevelCompletePanel/WatchReplay")
    watch_playback(g, "the playback from the panel")
    quit_by_exit_panel(g)
    files = replays(g)
    check(len(files) == 1 and "-CanonShooting-1" in files[0], "the replays written: %s" % files)
    replay = files[0]
    print("  replay %s (%d bytes)" % (os.path.basename(replay), os.path.getsize(replay)))
    dump = os.path.join(g.out_dir, "replay.headless.json")
    r = subprocess.run([g.ringshot, "--headless", "--quiet", "--replay", replay, "--dump", dump],
                       capture_output=True, text=True, timeout=120)
    print("  headless: " + r.stdout.strip())
    check(r.returncode == 0, "headless playback exit %d: %s" % (r.returncode, r.stdout + r.stderr))
    g2 = Game(g.ringshot, g.out_dir, g.name + "-file", ["--replay", replay])
    try:
        g2.find_window()
        watch_playback(g2, "the playback of --replay")
        check(replays(g) == files, "the playback was recorded: %s" % replays(g))
        quit_by_exit_panel(g2)
    finally:
        g2.close()
    for s in shots:
        print("  original mid-collapse: " + s)


def flow_fullscreen(g):
    """F11 on a screen larger than the window (and no window manager to grant it): the picture
    and the pointer go by the window's real size, so the menu is whole and Play is where it shows."""
    menu_up(g)
    time.sleep(1)
    before = g.window_shot("windowed")
    size = g.geometry()[2:]
    g.key("F11")
    time.sleep(1.5)
    g.state()
    after = g.window_shot("after-f11")
    diff = g.difference(before, after)
    print("  window %dx%d -> %dx%d, picture difference %.3f" % (*size, *g.geometry()[2:], diff))
    if g.geometry()[2:] == size:
        # The window stayed as it was: the menu must be drawn as it was.
        check(diff < 0.08, "the menu is drawn for another size after F11 (difference %.3f)" % diff)
    g.press("MenuPanel/Play")
    g.until("the mode selection", lambda d: pressable(g, d, "ModeSelectionPanel/IndoorMode"), 20)
    g.screenshot("modes")


# --- the keyboard and a controller alone ------------------------------------------------------
# Keys go in through xdotool; the controller is SDL's virtual joystick, attached by the game when
# RINGSHOT_VIRTUAL_PAD names a FIFO and set from the lines written to it (client/virtual_pad.h).

def focus_of(doc):
    f = doc.get("focus")
    return f["object"] if f else None


def wait_focus(g, name, timeout=20, show=None):
    """Until the focus is on `name`. A full-screen ad closed with the mouse hides the ring; then
    `show` (a direction press, which only brings the ring back) shows it again."""
    def test(d):
        if focus_of(d) is None and show and g.ads_closed:
            g.ads_closed.clear()
            show()
        return (focus_of(d) or "").endswith(name)
    return g.until("the focus on " + name, test, timeout)


def walk_to(g, name, step, timeout=20):
    """Presses `step` (a function) until the focus is on `name`, at most eight times."""
    for _ in range(8):
        doc = g.until("a focus", lambda d: focus_of(d) is not None, timeout)
        if focus_of(doc).endswith(name):
            return doc
        step()
        time.sleep(0.3)
    raise FlowFailed("the focus never reached %s (it is on %s)" % (name, focus_of(g.state())))


def aim_and_fire(g, hold, release, nudge, tag="15", good=("15", "10", "9")):
    """Holds fire, turns the view with `nudge(dx, dy)` (screen pixels the aim is off by) until the
    gun's ray rests on a ring in `good`, then lets go. True when it settled."""
    hold()
    pressed = g.state()["frames"]
    g.wait_frames(15, since=pressed)  # the press re-centres the view first
    settled = False
    for _ in range(30):
        doc = g.state()
        at, aim = doc["tagsOnScreen"].get(tag), doc.get("aim")
        if at is None or aim is None:
            break
        ex, ey = aim["at"][0] - at[0], aim["at"][1] - at[1]
        if aim["tag"] in good and abs(ex) < 4 and abs(ey) < 4:
            settled = True
            break
        nudge(ex, ey)
        time.sleep(0.25)  # the view eases to where it was turned
    g.wait_frames(20, since=pressed)
    release()
    return settled


def win_range_level_1_by(g, hold, release, nudge):
    g.until("range level 1", lambda d: d["scene"] == "IndoorShooting" and pressable(g, d, "FireArea"), 60)
    for shot in range(10):
        aim_and_fire(g, hold, release, nudge)
        time.sleep(0.6)
        doc = g.state()
        if doc["prefs"].get("playerScore", 0) >= 30:
            break
    print("  shots: %d, score %s" % (shot + 1, doc["prefs"].get("playerScore")))
    check(doc["prefs"].get("playerScore", 0) >= 30, "level 1 not won: score %s" % doc["prefs"].get("playerScore"))
    g.wait_pressable("LevelCompletePanel/Next", 15)
    time.sleep(1)


def hold_key(g, name, seconds):
    xdotool("keydown", "--window", g.window, name)
    time.sleep(seconds)
    xdotool("keyup", "--window", g.window, name)


def flow_keys(g):
    """The keyboard alone: arrows walk the menu to range level 1 (Enter presses), space fires and
    the arrows aim until it is won, Next by the arrows and Enter; the ring goes when the mouse moves."""
    menu_up(g)
    time.sleep(1)
    g.key("Down")
    doc = wait_focus(g, "MenuPanel/Play")
    time.sleep(0.5)
    g.window_shot("focus")
    g.key("Right")
    time.sleep(0.3)
    doc = g.state()
    moved = focus_of(doc)
    check(moved and not moved.endswith("MenuPanel/Play"), "Right did not move the focus from Play")
    g.window_shot("focus-moved")
    # The mouse takes over: the ring goes; the next arrow only brings it back.
    g.move((960, 200))
    g.until("the ring gone", lambda d: d.get("focus") is None, 10)
    g.key("Up")
    doc = g.until("the ring back", lambda d: focus_of(d) == moved, 10)
    walk_to(g, "MenuPanel/Play", lambda: g.key("Up"))
    g.key("Return")
    wait_focus(g, "ModeSelectionPanel/IndoorMode", show=lambda: g.key("Down"))
    time.sleep(0.4)
    g.key("Return")
    g.until("the range's levels", lambda d: pressable(g, d, "ShootingLevel1"), 20)
    time.sleep(0.6)
    walk_to(g, "ShootingLevel1", lambda: g.key("Left"))
    g.window_shot("level-focus")
    g.key("Return")

    def nudge(ex, ey):
        # Aim right of the ring: turn left; above it: look down. About 12 px a frame at 20 fps.
        keys = []
        if abs(ex) >= 4:
            keys.append(("Left" if ex > 0 else "Right", ex))
        if abs(ey) >= 4:
            keys.append(("Down" if ey > 0 else "Up", ey))
        for name, err in keys:
            hold_key(g, name, min(0.4, 0.012 * abs(err)))

    win_range_level_1_by(g, lambda: xdotool("keydown", "--window", g.window, "space"),
                         lambda: xdotool("keyup", "--window", g.window, "space"), nudge)
    g.screenshot("won")
    walk_to(g, "LevelCompletePanel/Next", lambda: g.key("Right"))
    g.key("Return")
    doc = g.until("the range's level list", lambda d: d["scene"] == MENU and pressable(g, d, "ShootingLevel2"), 60)
    check(doc["prefs"].get("LevelUnlock1", 0) >= 2, "LevelUnlock1 is %s" % doc["prefs"].get("LevelUnlock1"))


class Pad:
    """Writes to the game's virtual controller (SDL's names; y downwards, triggers 0..1)."""

    def __init__(self, path):
        end = time.monotonic() + 30
        while True:
            try:
                self.fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
                break
            except OSError:  # no reader yet
                if time.monotonic() > end:
                    raise FlowFailed("the game never opened the virtual pad's FIFO")
                time.sleep(0.2)

    def send(self, line):
        os.write(self.fd, (line + "\n").encode())

    def tap(self, button):
        self.send("button %s 1" % button)
        time.sleep(0.2)
        self.send("button %s 0" % button)
        time.sleep(0.2)


def flow_pad(g):
    """A controller alone: the d-pad walks the menu to range level 1 (A presses, B asks to quit and
    the d-pad and A answer No), Start pauses and A resumes, the right stick aims and the right
    trigger fires until it is won, Next by the d-pad and A."""
    menu_up(g)
    pad = Pad(g.pad_fifo)
    time.sleep(1)
    pad.tap("dpdown")
    wait_focus(g, "MenuPanel/Play")
    pad.tap("b")
    wait_focus(g, "ExitPanel/Yes")
    time.sleep(0.5)
    g.window_shot("exit-focus")
    walk_to(g, "ExitPanel/No", lambda: pad.tap("dpright"))
    pad.tap("a")
    g.until("the exit question gone", lambda d: not pressable(g, d, "ExitPanel/No"), 10)
    walk_to(g, "MenuPanel/Play", lambda: pad.tap("dpup"))
    pad.tap("a")
    wait_focus(g, "ModeSelectionPanel/IndoorMode", show=lambda: pad.tap("dpdown"))
    time.sleep(0.4)
    g.window_shot("mode-focus")
    pad.tap("a")
    g.until("the range's levels", lambda d: pressable(g, d, "ShootingLevel1"), 20)
    time.sleep(0.6)
    walk_to(g, "ShootingLevel1", lambda: pad.tap("dpleft"))
    pad.tap("a")
    g.until("range level 1", lambda d: d["scene"] == "IndoorShooting" and pressable(g, d, "FireArea"), 60)
    time.sleep(0.5)
    pad.tap("start")
    wait_focus(g, "PausePanel/Restart")
    time.sleep(0.5)
    g.window_shot("pause-focus")
    walk_to(g, "PausePanel/Resume", lambda: pad.tap("dpup"))
    pad.tap("a")
    g.until("the pause gone", lambda d: not pressable(g, d, "PausePanel/Resume") and d["timeScale"] == 1, 10)

    def nudge(ex, ey):
        # The stick a little way over for a moment: right of the ring turns left, above it looks down.
        pad.send("axis rightx %.2f" % (-0.3 if ex > 3 else 0.3 if ex < -3 else 0))
        pad.send("axis righty %.2f" % (0.3 if ey > 3 else -0.3 if ey < -3 else 0))
        time.sleep(min(0.3, 0.01 * max(abs(ex), abs(ey))))
        pad.send("axis rightx 0")
        pad.send("axis righty 0")

    win_range_level_1_by(g, lambda: pad.send("axis righttrigger 1"), lambda: pad.send("axis righttrigger 0"), nudge)
    g.screenshot("won")
    walk_to(g, "LevelCompletePanel/Next", lambda: pad.tap("dpright"))
    pad.tap("a")
    doc = g.until("the range's level list", lambda d: d["scene"] == MENU and pressable(g, d, "ShootingLevel2"), 60)
    check(doc["prefs"].get("LevelUnlock1", 0) >= 2, "LevelUnlock1 is %s" % doc["prefs"].get("LevelUnlock1"))


def quit_by_exit_panel(g):
    g.key("Escape")
    g.press("ExitPanel/Yes", 20)
    rc = g.wait_exit(30)
    check(rc == 0, "exit code %s" % rc)


FLOWS = {
    "plain": flow_plain,
    "start": flow_start,
    "exit": flow_exit,
    "ad_close": flow_ad_close,
    "services_file": flow_services_file,
    "range": flow_range,
    "level_ad_close": flow_level_ad_close,
    "gun_shop": flow_gun_shop,
    "settings": flow_settings,
    "cannon": flow_cannon,
    "replay": flow_replay,
    "fullscreen": flow_fullscreen,
    "keys": flow_keys,
    "pad": flow_pad,
}



def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    ringshot, out_dir, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    if names == ["all"]:
        names = list(FLOWS)
    failed = 0
    for name in names:
        if name not in FLOWS:
            print("unknown flow: " + name)
            return 2
        extra = []
        if name == "services_file":
            world = os.path.join(out_dir, "short_ads.json")
            os.makedirs(out_dir, exist_ok=True)
            with open(world, "w") as f:
                json.dump(SHORT_ADS, f)
            extra = ["--services", world]
        if name == "level_ad_close":
            extra = ["--level", "1"]
        pad_fifo = None
        if name == "pad":
            os.makedirs(out_dir, exist_ok=True)
            pad_fifo = os.path.join(out_dir, "pad.fifo")
            if os.path.exists(pad_fifo):
                os.remove(pad_fifo)
            os.mkfifo(pad_fifo)
            os.environ["RINGSHOT_VIRTUAL_PAD"] = pad_fifo
        g = Game(ringshot, out_dir, name, extra, bare=name == "plain")
        os.environ.pop("RINGSHOT_VIRTUAL_PAD", None)
        g.pad_fifo = pad_fifo
        t0 = time.monotonic()
        verdict = "ok"
        try:
            FLOWS[name](g)
        except FlowFailed as e:
            verdict = "FAILED: %s" % e
        finally:
            g.close()
        print("%s: %s [%.1f s]" % (name, verdict, time.monotonic() - t0))
        failed += verdict != "ok"
        if verdict != "ok":
            # The log goes with the verdict: a retry on a fresh server writes it again.
            print("  log: " + g.log_path)
            with open(g.log_path, errors="replace") as f:
                for line in f.read().splitlines()[-12:]:
                    print("    " + line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
