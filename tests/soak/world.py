"""A random service world for one soak session, from its seed: the shape is data/services.json's
(every network and format it lists), the values are drawn so that each trouble turns up in a good
share of sessions: no network or a flapping one (storms of short returns among them), fetches throttled, failing, pending or slow, remote
values of the wrong kind or out of range, networks that do not start, no fill, slow loads, shows
that fail or are skipped, consent errors, forms missing or slow to go."""
import json
import os
import random

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "services.json")

BOOL_KEYS = ["Menu_Ads", "Admob_Ads", "Unity_Ads", "Facebook_Ads", "Adaptive_Ad", "New_Interstitial_On_Loading",
             "Start_Button_On_Loading", "NewAdaptiveBannerF", "NewMediumRectBannerF", "RewardedAdsButton",
             "FiveAdsRewardPanel", "Show_Nativead", "IsAppOpenAd", "Back_Button_Ad", "PlayButtonAd",
             "Enable_GDPR_in_Game"]
# Values of the wrong kind for any key: the game must read them as the service would and go on.
MALFORMED = ["yes", "", "TRUE", "1", "0", 2, -1, 1.5, 1e300, None, [], [True], {}, {"a": 1}, "x" * 5000]
PRIORITIES = [0, 1, 2, 3, -1, 7, 32767, 32768, -40000, 2 ** 40, 1.5, "2", "two", None, True]
# Picture links that never leave the machine (the soak must not touch the network).
IMAGE_LINKS = ["", "not a link", "ftp://example.invalid/p.png", "http://", "https://", "file:///etc/passwd",
               "javascript:alert(1)", "http://[::1", "\n"]
STORE_LINKS = ["", "https://example.invalid/app", "market://details?id=x", "javascript:alert(1)", "a b\nc",
               "http://" + "x" * 3000]


def remote_values(rng):
    values = {}
    for key in BOOL_KEYS:
        r = rng.random()
        if r < 0.55:
            values[key] = rng.random() < 0.6
        elif r < 0.7:
            values[key] = rng.choice(MALFORMED)
    if rng.random() < 0.8:
        values["Ads_Priority"] = rng.choice(PRIORITIES)
    if rng.random() < 0.5:
        values["CrossPromotionImageLink"] = rng.choice(IMAGE_LINKS + MALFORMED[:4])
    if rng.random() < 0.5:
        values["CrossPromotionStoreLink"] = rng.choice(STORE_LINKS + MALFORMED[:4])
    return values


def slow(rng, usual, share=0.2, most=40.0):
    return round(rng.uniform(3.0, most), 2) if rng.random() < share else usual


def random_world(seed):
    rng = random.Random(f"world-{seed}")
    with open(DATA) as f:
        shape = json.load(f)
    world = {}
    if rng.random() < 0.12:
        world["net"] = False
    if rng.random() < 0.35:
        if rng.random() < 0.4:
            # A storm: the link comes back for a moment, again and again, before any fetch can end
            # (up 0.3 s in every 5 s, or 0.1 s in every 0.2 s).
            period, up = rng.choice([(5.0, 0.3), (0.2, 0.1), (round(rng.uniform(0.2, 6), 2), 0.1)])
            world["flap"] = {"period": period, "offline": round(period - up, 2)}
        else:
            period = round(rng.uniform(3, 40), 2)
            world["flap"] = {"period": period, "offline": round(rng.uniform(0.3, period * 0.8), 2)}
    world["remote"] = {
        "dependencies": "available" if rng.random() < 0.9 else rng.choice(["missing", "updating", "disabled"]),
        "fetch": rng.choices(["success", "pending", "throttled", "error"], [0.55, 0.15, 0.15, 0.15])[0],
        "latency": slow(rng, round(rng.uniform(0, 1), 2), 0.25),
        "values": remote_values(rng),
    }
    for network in ("admob", "unity", "audience"):
        n = {"init": rng.random() < 0.9, "initLatency": slow(rng, round(rng.uniform(0, 1), 2), 0.15, 20)}
        for fmt, usual in shape[network].items():
            if not isinstance(usual, dict):
                continue
            f = {"fill": rng.random() < 0.75, "latency": slow(rng, round(rng.uniform(0, 2), 2)),
                 "show": rng.choices(["completed", "skipped", "failed"], [0.6, 0.2, 0.2])[0]}
            if "duration" in usual:  # full-screen: shorter than the shipped ones, so sessions see more of them
                f["duration"] = round(rng.uniform(0.2, usual["duration"] / 2), 2)
            n[fmt] = f
        world[network] = n
    states = ["unknown", "required", "not-required", "obtained"]
    world["consent"] = {"update": "error" if rng.random() < 0.25 else "ok", "formAvailable": rng.random() < 0.85,
                        "status": rng.choice(states), "statusAfterForm": rng.choice(states),
                        "dismissAfter": slow(rng, round(rng.uniform(0.1, 2), 2), 0.2, 30)}
    return world


if __name__ == "__main__":
    import sys
    print(json.dumps(random_world(int(sys.argv[1])), indent=2))
