#!/usr/bin/env python3
"""Builds the .deb from the build tree, unpacks it into a scratch root and plays from there.

Usage: check_deb.py CPACK BUILD_DIR SOURCE_DIR
Checks the package's dependencies and files, that no path of the source or build tree is in the
binary, that the installed game reads the installed data (and $RINGSHOT_DATA when set) and keeps
its saved game in the player's data folder, and the desktop entry, metainfo and man page.
Exits 77 (skipped) only when dpkg-deb is absent.
"""
import gzip
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77
RUNTIME_PACKAGES = ["libbullet3.24", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0", "libsqlite3-0",
                    "libcurl4", "libepoxy0", "libgl1", "fonts-dejavu-core"]
ICON_SIZES = [48, 64, 128, 256]

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120, **kw)


def build_deb(cpack, build, out):
    r = run([cpack, "--config", str(build / "CPackConfig.cmake"), "-B", str(out)])
    debs = list(out.glob("*.deb"))
    if r.returncode != 0 or len(debs) != 1:
        sys.exit(f"cpack failed ({r.returncode}):\n{r.stdout}\n{r.stderr}")
    return debs[0]


def check_control(deb):
    depends = run(["dpkg-deb", "-f", str(deb), "Depends"]).stdout
    names = [d.split("(")[0].strip() for d in depends.replace("|", ",").split(",")]
    for p in RUNTIME_PACKAGES:
        check(p in names, f"Depends names {p}: {depends.strip()}")
    check(not any(n.endswith("-dev") for n in names), f"no -dev package in Depends: {depends.strip()}")


def png_size(path):
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def check_files(usr):
    for rel in ["bin/ringshot", "share/ringshot/content.json", "share/ringshot/cannon.json",
                "share/ringshot/services.json", "share/applications/org.ringshot.Ringshot.desktop",
                "share/metainfo/org.ringshot.Ringshot.metainfo.xml", "share/man/man6/ringshot.6.gz"]:
        check((usr / rel).is_file(), f"installed: {rel}")
    check(any((usr / "share/ringshot/sounds").glob("*.wav")), "installed: the sounds")
    for n in ICON_SIZES:
        icon = usr / f"share/icons/hicolor/{n}x{n}/apps/ringshot.png"
        check(icon.is_file() and png_size(icon) == (n, n), f"{icon.name} at {n}x{n} is a {n} by {n} PNG")
    svg = usr / "share/icons/hicolor/scalable/apps/ringshot.svg"
    try:
        check(ET.parse(svg).getroot().tag.endswith("svg"), "the scalable icon is an SVG")
    except (OSError, ET.ParseError) as e:
        check(False, f"the scalable icon parses: {e}")


def check_no_tree_paths(binary, source, build):
    data = binary.read_bytes()
    for tree in {source.resolve(), build.resolve()}:
        check(str(tree).encode() not in data, f"no path of {tree} in the installed binary")


def play(usr, scratch, env_extra, name):
    """Runs the installed binary headless (the bot) from an unrelated folder with a fresh home."""
    home = scratch / name / "home"
    cwd = scratch / name / "cwd"
    home.mkdir(parents=True)
    cwd.mkdir(parents=True)
    env = {"PATH": "/usr/bin:/bin", "HOME": str(home)}
    env.update({k: v.replace("@HOME@", str(home)) for k, v in env_extra.items()})
    r = run([str(usr / "bin/ringshot"), "--headless", "--quiet", "--seed", "1", "--max-seconds", "300"], cwd=cwd,
            env=env)
    return r, home, cwd


def check_play(usr, scratch):
    # Where the saved game lands: XDG_DATA_HOME when set, else ~/.local/share; never the prefix or cwd.
    cases = [("xdg", {"XDG_DATA_HOME": "@HOME@/xdg"}, "xdg/ringshot"),
             ("home", {}, ".local/share/ringshot")]
    for name, env, store in cases:
        r, home, cwd = play(usr, scratch, env, name)
        check(r.returncode == 0 and "bot: won" in r.stdout, f"{name}: the installed bot plays: rc {r.returncode}\n"
              f"{r.stdout[-600:]}{r.stderr[-600:]}")
        for f in ["prefs.db", "analytics.db"]:
            check((home / store / f).is_file(), f"{name}: {f} in ~/{store}")
        check(not any(cwd.iterdir()), f"{name}: nothing written in the working folder")
    check(not any(p.suffix == ".db" for p in usr.rglob("*")), "nothing written under the prefix")


def check_reads_installed_data(usr, scratch, source):
    # A broken installed content.json stops the game: it read the installed copy, not the source's.
    content = usr / "share/ringshot/content.json"
    good = content.read_text()
    content.write_text("{")
    try:
        r, _, _ = play(usr, scratch, {}, "broken")
        check(r.returncode == 2 and str(content) in r.stdout + r.stderr,
              f"a broken installed content.json is the start-up error: rc {r.returncode} {r.stderr.strip()}")
        r, _, _ = play(usr, scratch, {"RINGSHOT_DATA": str(source / "data")}, "override")
        check(r.returncode == 0, f"RINGSHOT_DATA names the data folder: rc {r.returncode} {r.stderr.strip()}")
    finally:
        content.write_text(good)


def check_desktop_metadata(usr):
    for tool in ["desktop-file-validate", "appstreamcli"]:
        if not shutil.which(tool):
            check(False, f"{tool} is missing: scripts/install-deps.sh")
            return
    r = run(["desktop-file-validate", str(usr / "share/applications/org.ringshot.Ringshot.desktop")])
    check(r.returncode == 0 and not r.stdout.strip(), f"desktop-file-validate: {r.stdout}{r.stderr}")
    r = run(["appstreamcli", "validate", "--no-net", "--strict",
             str(usr / "share/metainfo/org.ringshot.Ringshot.metainfo.xml")])
    check(r.returncode == 0, f"appstreamcli validate: {r.stdout}{r.stderr}")


def check_man_page(usr):
    page = gzip.decompress((usr / "share/man/man6/ringshot.6.gz").read_bytes()).decode()
    page = page.replace("\\-", "-")
    help_text = run([str(usr / "bin/ringshot"), "--help"]).stdout
    options = {w.split("=")[0] for line in help_text.splitlines() for w in line.replace(",", " ").split()
               if w.startswith("--") and len(w) > 2}
    check(len(options) > 10, f"--help lists the options: {sorted(options)}")
    for opt in sorted(options):
        check(opt in page, f"the man page names {opt}")


def main():
    cpack, build, source = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    if not shutil.which("dpkg-deb"):
        print("skipped: dpkg-deb is absent, no .deb can be built or unpacked")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="ringshot-package-") as tmp:
        scratch = pathlib.Path(tmp)
        deb = build_deb(cpack, build, scratch / "out")
        root = scratch / "root"
        subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)
        usr = root / "usr"
        check_control(deb)
        check_files(usr)
        check_no_tree_paths(usr / "bin/ringshot", source, build)
        check_play(usr, scratch)
        check_reads_installed_data(usr, scratch, source)
        check_desktop_metadata(usr)
        check_man_page(usr)
        print(f"{deb.name}: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
