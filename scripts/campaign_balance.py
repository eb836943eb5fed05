#!/usr/bin/env python3
"""Campaign balance: the designer's tool behind scripts/campaign-balance.

`measure` (the default) runs spades-sim for every entry of assets/campaign.json with seat 0 at
one fixed strength, writes the win rates to docs/campaign-balance.md, .json and .svg, and
checks that the curve falls: within each tier from one level to the next, and from Easy to
Normal to Hard inside every level. It exits 1 and names every place where that fails.

`design` first measures a grid of candidate configurations (computer strengths x target score)
for every mode the level plan below uses, then picks each entry's configuration from those
measurements to follow the falling target curves, writes assets/campaign.json, and measures
it as `measure` does. Every run of the simulator uses the same seed, so a configuration's
measurement in the grid and in the campaign are the same figures and the whole run repeats;
`measure` also runs every entry once more on other deals (the next seed) and reports how many
of the curve's comparisons that reverses.

Only the standard library: the machine has python3 without extra packages.
"""

import argparse
import bisect
import concurrent.futures
import hashlib
import itertools
import json
import math
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

MODE_NAMES = ["ClassicSolo", "ClassicTeam", "NoFaceSolo", "NoFaceTeam", "BlindBidSolo",
              "BlindBidTeam", "SuicideSolo", "SuicideTeam", "MirrorSolo", "MirrorTeam",
              "WhizSolo", "WhizTeam", "solo", "flashMode"]
MODE = {name: value for value, name in enumerate(MODE_NAMES)}
TIERS = ["Easy", "Normal", "Hard"]
STRENGTHS = ["Lv1", "Lv2", "Lv3", "Lv4", "Lv5"]
STAGE, STAR = 0, 1


def is_partnership(mode):
    return mode in (1, 3, 5, 7, 9, 11, 12)


# ---------------------------------------------------------------------------------------------
# The level plan: what a designer changes. The configurations themselves (strengths, target
# score) are chosen from measurements by `design`; the plan fixes everything else.

ORDINARY_LEVELS = 60

# One mode per level, all three tiers alike. The first levels are ClassicSolo; then each mode is
# introduced with two levels of its own followed by one of a mode the player knows, and from
# level 31 on the known modes mix. The order follows what the measurements allow a mode: a Lv3
# player never wins SuicideTeam below about 40 %, so it comes early; in the other solo modes no
# opponents take a Lv3 player much below 25 % (three Lv3s do), so they leave the last levels
# to the partnership modes; and SuicideSolo (at most about 35 %) and WhizSolo (at most about 34 %)
# are hard whoever the opponents are, so they come last.
_CS, _CT, _NS, _NT, _BS, _BT = "ClassicSolo", "ClassicTeam", "NoFaceSolo", "NoFaceTeam", \
    "BlindBidSolo", "BlindBidTeam"
_SS, _ST, _MS, _MT, _WS, _WT = "SuicideSolo", "SuicideTeam", "MirrorSolo", "MirrorTeam", \
    "WhizSolo", "WhizTeam"
LEVEL_MODES = [
    _CS, _CS, _CS,       # 1-3
    _CT, _CT, _CS,       # 4-6
    _BS, _BS, _CT,       # 7-9
    _ST, _ST, _BS,       # 10-12
    _BT, _BT, _ST,       # 13-15
    _MS, _MS, _BT,       # 16-18
    _NT, _NT, _MS,       # 19-21
    _MT, _MT, _CS,       # 22-24
    _NS, _NS, _NT,       # 25-27
    _WT, _WT, _BS,       # 28-30
    _CT, _NS, _MT, _BT, _CS, _WT, _NT, _MS, _CT, _BS, _MT,  # 31-41
    _NS, _BT, _CS, _WT, _NT, _MT, _WT, _CT, _MT, _WT, _CT,  # 42-52
    _SS, _SS, _CT,       # 53-55
    _MT, _WS, _WS,       # 56-58
    _CT, _WS,            # 59-60
]

# Target win rates of seat 0 at the designer's reference strength, per tier: (level, rate)
# points with straight lines between. They follow what the grid allows a falling campaign of
# this plan: the first levels can only be ClassicSolo against weak opponents (a high start),
# each tier must then fall through sixty levels of modes whose figures leave gaps, and
# SuicideSolo lets Easy be at most about 35 % and Hard at least about 24 %.
TARGET_CURVE = {
    "Easy": [(1, 0.80), (4, 0.67), (10, 0.62), (20, 0.59), (30, 0.55), (40, 0.49),
             (46, 0.43), (52, 0.365), (53, 0.345), (60, 0.29)],
    "Normal": [(1, 0.68), (4, 0.60), (10, 0.575), (20, 0.55), (30, 0.505), (40, 0.445),
               (46, 0.38), (52, 0.325), (53, 0.30), (60, 0.245)],
    "Hard": [(1, 0.57), (10, 0.53), (20, 0.505), (30, 0.46), (40, 0.40), (46, 0.335),
             (52, 0.285), (53, 0.255), (60, 0.18)],
}

# The least step the chosen figures must fall by: from one level to the next inside a tier,
# and from one tier to the next inside a level.
MIN_LEVEL_STEP = 0.0005
MIN_TIER_STEP = 0.03

# Target scores offered to the chooser, growing with the level: a level may use the scores
# of its band. Level ranges are inclusive.
TARGET_BANDS = [
    ((1, 10), [100, 150, 200, 250, 300]),
    ((11, 20), [150, 200, 250, 300]),
    ((21, 30), [200, 250, 300, 350]),
    ((31, 40), [250, 300, 350, 400]),
    ((41, 50), [300, 350, 400, 500]),
    ((51, 60), [350, 400, 500]),
]

# Levels whose first entry asks for stars instead of the previous level: twice the levels
# passed, so a player who won two tiers of every level so far goes on.
STAR_GATES = {11: 20, 21: 40, 31: 60, 41: 80, 51: 100}

# Secret levels: numbered after the ordinary ones, each standing in the campaign list after
# the level named by `after`, gated by a level (Stage) or a star count (Star), aimed at
# SECRET_HARDER below that level's Hard tier.
SECRET_LEVELS = [
    {"level": 61, "after": 8, "gate": (STAGE, 8), "mode": _CT},
    {"level": 62, "after": 16, "gate": (STAR, 36), "mode": _BT},
    {"level": 63, "after": 24, "gate": (STAGE, 24), "mode": _NT},
    {"level": 64, "after": 33, "gate": (STAR, 75), "mode": _MS},
    {"level": 65, "after": 42, "gate": (STAGE, 42), "mode": _WT},
    {"level": 66, "after": 51, "gate": (STAR, 120), "mode": _MT},
    {"level": 67, "after": 60, "gate": (STAGE, 60), "mode": _WS},
]
SECRET_HARDER = 0.04

# Opponent avatars by strength: the same pools the daily course draws from, so a face means
# the same strength everywhere.
AVATAR_POOLS = {
    0: [1, 2, 57, 58, 59, 60],
    1: [3, 4, 5, 6, 7, 8, 48, 49, 50, 56, 46],
    2: [9, 10, 11, 12, 13, 14, 15, 16, 44, 51, 52, 55, 39, 40],
    3: [17, 18, 19, 20, 21, 22, 23, 41, 43, 45],
    4: [24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 42, 47, 53, 54],
}

# How much the chooser cares, beside the win rate (one percentage point off the curve costs
# 1): the target score off the level's scheduled score (per 50 points), the opponents' mean
# nominal strength off the level's scheduled strength (per step).
WEIGHT_TARGET = 1.0
WEIGHT_STRENGTH = 0.6


def band_targets(level):
    for (first, last), targets in TARGET_BANDS:
        if first <= level <= last:
            return targets
    raise ValueError(f"no target band for level {level}")


def along(level, start, end):
    """A value on the straight line from `start` at level 1 to `end` at the last level."""
    return start + (end - start) * (level - 1) / (ORDINARY_LEVELS - 1)


def on_curve(points, level):
    """The value at `level` of a line through (level, value) points, level order."""
    for (l0, v0), (l1, v1) in zip(points, points[1:]):
        if l0 <= level <= l1:
            return v0 + (v1 - v0) * (level - l0) / (l1 - l0)
    raise ValueError(f"level {level} outside the curve")


def scheduled_target(level):
    return along(level, 150, 450)


def scheduled_strength(level):
    """Mean nominal strength (0 = Lv1 .. 4 = Lv5) the opponents' bars should show."""
    return along(level, 0.3, 3.5)


def round_to(value, step):
    return int(step * round(value / step))


def prizes(level, tier):
    """Coins, crystals and chests of an ordinary entry: more for later levels, harder tiers."""
    gold = round_to((100 + 15 * (level - 1)) * (1.0, 1.5, 2.0)[tier], 10)
    crystal = (level // 15, 1 + level // 12, 2 + level // 8)[tier]
    chest = 0
    if tier == 2 and level % 5 == 0:
        chest = 2 if level % 10 == 0 and level >= 30 else 1
    if tier == 1 and level % 10 == 0:
        chest = 1
    return gold, crystal, chest


def secret_prizes(index):
    return 1500 + 300 * index, 10 + 5 * index, 2 + index // 3


def requirement(level, tier):
    if tier > 0:  # Normal and Hard open once this level's Easy entry is won
        return STAGE, level
    if level == 1:
        return STAR, 0
    if level in STAR_GATES:
        return STAR, STAR_GATES[level]
    return STAGE, level - 1


def plan_slots():
    """Every campaign entry to fill, in campaign order, without its configuration."""
    assert len(LEVEL_MODES) == ORDINARY_LEVELS
    secrets_after = {}
    for s in SECRET_LEVELS:
        secrets_after.setdefault(s["after"], []).append(s)
    slots = []
    for level in range(1, ORDINARY_LEVELS + 1):
        for tier in range(3):
            slots.append({"level": level, "tier": tier, "secret": False,
                          "mode": MODE[LEVEL_MODES[level - 1]],
                          "targets": band_targets(level),
                          "rate": on_curve(TARGET_CURVE[TIERS[tier]], level),
                          "require": requirement(level, tier),
                          "prizes": prizes(level, tier)})
        for s in secrets_after.get(level, []):
            index = SECRET_LEVELS.index(s)
            slots.append({"level": s["level"], "tier": 0, "secret": True, "after": level,
                          "mode": MODE[s["mode"]], "targets": band_targets(level),
                          "rate": on_curve(TARGET_CURVE["Hard"], level) - SECRET_HARDER,
                          "require": s["gate"], "prizes": secret_prizes(index)})
    return slots


# ---------------------------------------------------------------------------------------------
# Measuring


def wilson(wins, n, z=1.96):
    """95 % score interval of a win rate measured as `wins` out of `n`."""
    if n == 0:
        return 0.0, 1.0
    p = wins / n
    denom = 1 + z * z / n
    centre = (p + z * z / (2 * n)) / denom
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denom
    return max(0.0, centre - half), min(1.0, centre + half)


def config_key(mode, bots, target):
    return f"{MODE_NAMES[mode]}/{','.join(STRENGTHS[b] for b in bots)}/{target}"


def run_sim(sim, mode, bots, target, human, matches, seed):
    args = [sim, "--mode", MODE_NAMES[mode], "--bots", ",".join(STRENGTHS[b] for b in bots),
            "--human", human, "--target", str(target), "--matches", str(matches),
            "--seed", str(seed), "--json", "--jobs", "1"]  # the simulators run side by side
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed ({done.returncode}): {done.stderr.strip()}")
    summary = json.loads(done.stdout.splitlines()[0])
    return {"matches": summary["matches"], "wins": summary["wins"], "draws": summary["draws"],
            "meanRounds": summary["meanRounds"]}


def measure_all(sim, configs, human, matches, seed, jobs, cache=None):
    """Measures (mode, bots, target) configurations, `jobs` simulators at a time."""
    results = {}
    todo = []
    for mode, bots, target in configs:
        key = config_key(mode, bots, target)
        if cache is not None and key in cache:
            results[key] = cache[key]
        elif key not in results:
            results[key] = None
            todo.append((key, mode, bots, target))
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run_sim, sim, mode, bots, target, human, matches, seed): key
                   for key, mode, bots, target in todo}
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            if future.exception() is not None:
                pool.shutdown(cancel_futures=True)  # stop at the first failed run
                raise future.exception()
            results[futures[future]] = future.result()
            if cache is not None:
                cache[futures[future]] = results[futures[future]]
            tty = sys.stderr.isatty()
            if tty or done % 500 == 0 or done == len(todo):
                print(f"{chr(13) if tty else ''}  {done}/{len(todo)} configurations, "
                      f"{time.monotonic() - start:.0f} s", end="" if tty else "\n",
                      file=sys.stderr, flush=True)
    if todo and sys.stderr.isatty():
        print(file=sys.stderr)
    return results


def sim_fingerprint(sim):
    digest = hashlib.sha256()
    with open(sim, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


# ---------------------------------------------------------------------------------------------
# Choosing configurations from the grid


def candidate_bots(mode):
    """Strength triples worth measuring: in solo play the order of the three opponents barely
    matters, so one sorted triple per set; with a partner (bot1) the partner counts apart and
    the two opponents as a sorted pair."""
    out = []
    for a in range(5):
        for b in range(5):
            for c in range(b, 5):
                if is_partnership(mode) or a <= b:
                    out.append((a, b, c))
    return out


def grid_configs(slots):
    configs = set()
    for slot in slots:
        for bots in candidate_bots(slot["mode"]):
            for target in slot["targets"]:
                configs.add((slot["mode"], bots, target))
    return sorted(configs)


def opponents(mode, bots):
    return bots[1:] if is_partnership(mode) else bots


def slot_candidates(slot, grid):
    """(win rate, cost, bots, target) of every grid configuration the slot may take. The cost
    is the squared distance from the target curve in percentage points, plus the design's
    gentler wishes: a target score near the level's scheduled one, opponents whose nominal
    strength grows with the level."""
    level = slot["after"] if slot["secret"] else slot["level"]
    out = []
    for bots in candidate_bots(slot["mode"]):
        strength = sum(opponents(slot["mode"], bots)) / len(opponents(slot["mode"], bots))
        for target in slot["targets"]:
            m = grid[config_key(slot["mode"], bots, target)]
            rate = m["wins"] / m["matches"]
            cost = ((rate - slot["rate"]) / 0.01) ** 2 \
                + WEIGHT_TARGET * ((target - scheduled_target(level)) / 50) ** 2 \
                + WEIGHT_STRENGTH * (strength - scheduled_strength(level)) ** 2
            out.append((rate, cost, bots, target))
    return out


def falling_chain(options, bounds, step):
    """Picks one option per position so the rates fall by at least `step` from each position
    to the next and stay strictly inside each position's (floor, ceiling), at the least total
    cost (a shortest path over the positions). Returns the picked options and their total
    cost, or None and the first position that no falling chain reaches."""
    layer = []  # (rate, total cost, option, back pointer) of the reachable options, by rate
    for i, (opts, (floor, ceiling)) in enumerate(zip(options, bounds)):
        inside = [o for o in opts if floor < o[0] < ceiling]
        if i == 0:
            nxt = [(o[0], o[1], o, None) for o in inside]
        else:
            # best[k]: the cheapest of layer[k:], so "falls from a rate of at least r + step"
            # is one look-up
            best = [None] * (len(layer) + 1)
            for k in range(len(layer) - 1, -1, -1):
                best[k] = layer[k] if best[k + 1] is None or layer[k][1] < best[k + 1][1] \
                    else best[k + 1]
            rates = [e[0] for e in layer]
            nxt = []
            for o in inside:
                k = bisect.bisect_left(rates, o[0] + step)
                if best[k] is not None:
                    nxt.append((o[0], best[k][1] + o[1], o, best[k]))
        if not nxt:
            return None, i
        nxt.sort(key=lambda e: e[0])
        layer = nxt
    node = min(layer, key=lambda e: e[1])
    total = node[1]
    picked = []
    while node is not None:
        picked.append(node[2])
        node = node[3]
    return picked[::-1], total


def choose_tiers(rows, candidates, order, used):
    """One falling chain per tier, the tiers taken in `order`; each later chain is kept
    MIN_TIER_STEP away from the chains already chosen beside it (Easy above Normal above
    Hard) and takes no configuration an earlier one took, so no match repeats. Adds the
    configurations taken to `used`. Returns {tier: chain} and the total cost, or None and a
    problem."""
    chains, total = {}, 0.0
    for tier in order:
        bounds, options = [], []
        for i, slot in enumerate(rows[tier]):
            floor = chains[tier + 1][i][0] + MIN_TIER_STEP if tier + 1 in chains else 0.0
            ceiling = chains[tier - 1][i][0] - MIN_TIER_STEP if tier - 1 in chains else 1.0
            bounds.append((floor, ceiling))
            options.append([o for o in candidates[tier][i]
                            if (slot["mode"], o[2], o[3]) not in used])
        chain, cost = falling_chain(options, bounds, MIN_LEVEL_STEP)
        if chain is None:
            slot = rows[tier][cost]
            return None, (f"{TIERS[tier]} (tiers chosen {'-'.join(TIERS[t] for t in order)}): "
                          f"no falling chain of configurations reaches level {slot['level']} "
                          f"({MODE_NAMES[slot['mode']]}, between {bounds[cost][0]:.3f} and "
                          f"{bounds[cost][1]:.3f})")
        chains[tier] = chain
        used.update((slot["mode"], o[2], o[3]) for slot, o in zip(rows[tier], chain))
        total += cost
    return chains, total


def choose(slots, grid):
    """Picks every slot's configuration from the grid: per tier the cheapest chain of
    configurations that falls from level to level, the three tiers kept apart inside every
    level. The tiers are chosen one after the other in every order, and the cheapest way
    that works is kept; the secret levels are one falling chain of their own. Returns the slots
    with their configuration, or no slots and the problems that stopped every way."""
    ordinary = [s for s in slots if not s["secret"]]
    rows = {t: [s for s in ordinary if s["tier"] == t] for t in range(3)}
    candidates = {t: [slot_candidates(s, grid) for s in rows[t]] for t in range(3)}
    best, problems = None, []
    for order in itertools.permutations(range(3)):
        used = set()
        chains, outcome = choose_tiers(rows, candidates, order, used)
        if chains is None:
            problems.append(outcome)
        elif best is None or outcome < best[1]:
            best = (chains, outcome, used)
    secret = [s for s in slots if s["secret"]]
    used = best[2] if best else set()
    secret_chain, stuck = falling_chain(
        [[o for o in slot_candidates(s, grid) if (s["mode"], o[2], o[3]) not in used]
         for s in secret], [(0.0, 1.0)] * len(secret), MIN_LEVEL_STEP)
    if secret_chain is None:
        problems.append(f"secret levels: no falling chain reaches level "
                        f"{secret[stuck]['level']}")
    if best is None or secret_chain is None:
        return [], problems
    picked = {(s["level"], 0): o for s, o in zip(secret, secret_chain)}
    for tier, chain in best[0].items():
        for s, o in zip(rows[tier], chain):
            picked[(s["level"], tier)] = o
    return [dict(s, bots=picked[(s["level"], s["tier"])][2],
                 target=picked[(s["level"], s["tier"])][3]) for s in slots], []


def build_entries(chosen, avatars):
    """The campaign asset's entries, in the record's field order."""
    names = {a["id"]: a["name"] for a in avatars}
    used = {s: 0 for s in AVATAR_POOLS}
    entries = []
    for c in chosen:
        faces = []
        for strength in c["bots"]:
            pool = AVATAR_POOLS[strength]
            while True:  # walk each pool in turn, so faces change from entry to entry
                face = pool[used[strength] % len(pool)]
                used[strength] += 1
                if face not in faces:
                    break
            faces.append(face)
        gold, crystal, chest = c["prizes"]
        kind, amount = c["require"]
        entries.append({
            "level": c["level"], "difficultLevel": c["tier"], "goldReward": gold,
            "crystalReward": crystal, "chestReward": chest, "targetPoint": c["target"],
            "teammate": 1 if is_partnership(c["mode"]) else 0, "isPlayed": False,
            "isSecret": c["secret"], "type": kind, "amountOfRequire": amount,
            "bot1": c["bots"][0], "bot1Avatar": faces[0], "bot1ID": names[faces[0]],
            "bot2": c["bots"][1], "bot2Avatar": faces[1], "bot2ID": names[faces[1]],
            "bot3": c["bots"][2], "bot3ID": names[faces[2]], "bot3Avatar": faces[2],
            "mode": c["mode"], "timeLock": "", "lastGameWon": False})
    return entries


def write_campaign(path, entries):
    lines = ",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in entries)
    with open(path, "w", encoding="utf-8") as f:
        f.write('{\n  "campaignList": [\n' + lines + "\n  ]\n}\n")


# ---------------------------------------------------------------------------------------------
# The curve, its check and the report


def curve_checks(rows):
    """Every comparison the falling curve is made of, as (kind, holds, what is wrong when it
    does not): "tier" for Easy over Normal over Hard inside a level, "level" for each tier
    from one level to the next, "secret" for the secret levels in campaign order."""
    checks = []
    ordinary = {}
    for r in rows:
        if not r["isSecret"]:
            ordinary.setdefault(r["level"], {})[r["tier"]] = r["winRate"]
    levels = sorted(ordinary)
    for level in levels:
        tiers = ordinary[level]
        if set(tiers) != set(TIERS):
            checks.append(("tier", False, f"level {level}: tiers {sorted(tiers)} instead of "
                           "Easy, Normal, Hard"))
            continue
        for upper, lower in (("Easy", "Normal"), ("Normal", "Hard")):
            checks.append(("tier", tiers[lower] < tiers[upper],
                           f"level {level}: {lower} {tiers[lower]:.4f} is not below {upper} "
                           f"{tiers[upper]:.4f}"))
    for before, after in zip(levels, levels[1:]):
        for tier in TIERS:
            a, b = ordinary[before].get(tier), ordinary[after].get(tier)
            if a is not None and b is not None:
                checks.append(("level", b < a, f"{tier}: level {after} {b:.4f} is not below "
                               f"level {before} {a:.4f}"))
    secrets = [r for r in rows if r["isSecret"]]
    for before, after in zip(secrets, secrets[1:]):
        checks.append(("secret", after["winRate"] < before["winRate"],
                       f"secret level {after['level']} {after['winRate']:.4f} is not below "
                       f"secret level {before['level']} {before['winRate']:.4f}"))
    return checks


def curve_problems(rows):
    """Every place where the measured curve does not fall."""
    return [what for _, holds, what in curve_checks(rows) if not holds]


def reversals(rows):
    """How many comparisons of each kind fail, out of how many."""
    counts = {}
    for kind, holds, _ in curve_checks(rows):
        failed, total = counts.get(kind, (0, 0))
        counts[kind] = (failed + (not holds), total + 1)
    return counts


def measured_rows(entries, results):
    rows = []
    after = 0
    for e in entries:
        bots = (e["bot1"], e["bot2"], e["bot3"])
        m = results[config_key(e["mode"], bots, e["targetPoint"])]
        low, high = wilson(m["wins"], m["matches"])
        if not e["isSecret"]:
            after = e["level"]
        rows.append({"level": e["level"], "tier": TIERS[e["difficultLevel"]],
                     "isSecret": e["isSecret"], "afterLevel": after,
                     "mode": MODE_NAMES[e["mode"]], "targetPoint": e["targetPoint"],
                     "bots": [STRENGTHS[b] for b in bots], "matches": m["matches"],
                     "wins": m["wins"], "draws": m["draws"], "meanRounds": m["meanRounds"],
                     "winRate": round(m["wins"] / m["matches"], 6),
                     "ci95": [round(low, 6), round(high, 6)]})
    return rows


def pct(x):
    return f"{100 * x:.1f}"


def svg_chart(rows):
    """Three tier curves (and the secret levels as diamonds) against the level number."""
    width, height, left, right, top, bottom = 720, 340, 50, 20, 20, 40
    ordinary = [r for r in rows if not r["isSecret"]]
    last = max(r["level"] for r in ordinary)
    low = math.floor(10 * min(r["winRate"] for r in rows) - 0.5) / 10
    high = math.ceil(10 * max(r["winRate"] for r in rows) + 0.5) / 10
    low, high = max(0.0, low), min(1.0, high)

    def x(level):
        return left + (width - left - right) * (level - 1) / max(1, last - 1)

    def y(rate):
        return top + (height - top - bottom) * (high - rate) / (high - low)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>']
    steps = int(round((high - low) * 10))
    for i in range(steps + 1):
        rate = low + i / 10
        out.append(f'<line x1="{left}" x2="{width - right}" y1="{y(rate):.1f}" '
                   f'y2="{y(rate):.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{left - 6}" y="{y(rate) + 4:.1f}" text-anchor="end">'
                   f'{round(100 * rate)} %</text>')
    for level in range(1, last + 1):
        if level == 1 or level % 10 == 0:
            out.append(f'<text x="{x(level):.1f}" y="{height - bottom + 16}" '
                       f'text-anchor="middle">{level}</text>')
    out.append(f'<text x="{(left + width - right) / 2}" y="{height - 6}" '
               f'text-anchor="middle">level</text>')
    colours = {"Easy": "#2a9d4b", "Normal": "#2f6fd0", "Hard": "#c8322f"}
    for tier, colour in colours.items():
        points = " ".join(f"{x(r['level']):.1f},{y(r['winRate']):.1f}"
                          for r in ordinary if r["tier"] == tier)
        out.append(f'<polyline fill="none" stroke="{colour}" stroke-width="2" '
                   f'points="{points}"/>')
    for r in rows:
        if r["isSecret"]:
            cx, cy = x(r["afterLevel"]), y(r["winRate"])
            out.append(f'<path d="M{cx:.1f},{cy - 5:.1f} l5,5 l-5,5 l-5,-5 z" fill="#7a3fb0"/>')
    legend = list(colours.items()) + [("Secret", "#7a3fb0")]
    for i, (name, colour) in enumerate(legend):
        lx = width - right - 90
        ly = top + 10 + 16 * i
        out.append(f'<rect x="{lx}" y="{ly - 8}" width="12" height="10" fill="{colour}"/>')
        out.append(f'<text x="{lx + 18}" y="{ly + 1}">{name}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def resolution(rows, tier):
    """The fewest levels apart at which two entries of a tier never have overlapping 95 %
    intervals: how far apart the measurement tells levels apart for certain."""
    series = [r for r in rows if not r["isSecret"] and r["tier"] == tier]
    series.sort(key=lambda r: r["level"])
    for k in range(1, len(series)):
        if all(series[i + k]["ci95"][1] < series[i]["ci95"][0] for i in range(len(series) - k)):
            return k
    return None


def mode_ranges(grid):
    """Per mode, the lowest and highest measured win rate in the grid and where they are."""
    ranges = {}
    for key, m in grid.items():
        mode, bots, target = key.split("/")
        rate = m["wins"] / m["matches"]
        low, high = ranges.get(mode, ((2.0, ""), (-1.0, "")))
        ranges[mode] = (min(low, (rate, f"{bots} to {target}")),
                        max(high, (rate, f"{bots} to {target}")))
    return {mode: ranges[mode] for mode in MODE_NAMES if mode in ranges}


def markdown(rows, run, problems):
    ordinary = {}
    for r in rows:
        if not r["isSecret"]:
            ordinary.setdefault(r["level"], {})[r["tier"]] = r
    first, last = min(ordinary), max(ordinary)
    out = ["# Campaign balance", "",
           "Regenerate with `scripts/campaign-balance`: it measures the shipped "
           "`assets/campaign.json` and rewrites this file, `campaign-balance.json` (the same "
           "figures as data) and `campaign-balance.svg`. `scripts/campaign-balance design` "
           "measures the grid of candidate configurations, chooses every entry's configuration "
           "anew, rewrites the campaign and then measures it. Options: `--human LvN`, "
           "`--matches N`, `--seed N`, `--jobs N` (at most 8).", "",
           f"Seat 0 is played by the computer at **{run['human']}**, a typical player's "
           f"stand-in; every entry is measured over **{run['matches']} matches** with seed "
           f"{run['seed']}, the same seed for every entry, so the figures repeat exactly. "
           "The win rate is seat 0's wins (side 0's in the partnership modes) over all "
           "matches, draws counted as not won; the brackets are the 95 % score (Wilson) "
           "interval.", "",
           f"{len(ordinary)} ordinary levels of three tiers and "
           f"{sum(1 for r in rows if r['isSecret'])} secret levels; this measurement took "
           f"{run['seconds']:.0f} s with {run['jobs']} simulators at a time.", ""]
    if problems:
        out += ["**The curve does not fall everywhere:**", ""]
        out += [f"- {p}" for p in problems] + [""]
    else:
        out += ["The measured curve falls in every tier from each level to the next, and from "
                "Easy to Normal to Hard inside every level; the secret levels fall among "
                "themselves.", ""]
    for tier in TIERS:
        a, b = ordinary[first][tier], ordinary[last][tier]
        k = resolution(rows, tier)
        apart = (f"intervals of levels {k} or more apart never overlap" if k else
                 "intervals overlap even between the first and the last level")
        out.append(f"- {tier}: level {first} **{pct(a['winRate'])} %**, level {last} "
                   f"**{pct(b['winRate'])} %**; {apart}.")
    rep = run["replicate"]
    names = {"level": "from one level to the next inside a tier",
             "tier": "from Easy to Normal to Hard inside a level",
             "secret": "between neighbouring secret levels"}
    out += ["", "Neighbouring levels are closer than their intervals are wide, so the order of "
            "two adjacent levels is the order of these measurements, while over the spans "
            f"above the fall is beyond the noise. Measured again on other deals (seed "
            f"{rep['seed']}), the comparisons that come out the other way: "
            + "; ".join(f"{names[k]} {f} of {n}" for k, (f, n) in rep["reversed"].items())
            + ".", "",
            "![Win rate by level](campaign-balance.svg)", "",
            "Each cell: target score · strengths of computer players 1, 2, 3 (in the "
            "partnership modes player 1 is seat 0's partner) · win rate % [95 % interval].",
            "", "| Level | Mode | Easy | Normal | Hard |", "|---:|---|---|---|---|"]

    def cell(r):
        return (f"{r['targetPoint']} · {' '.join(b[2] for b in r['bots'])} · "
                f"**{pct(r['winRate'])}** [{pct(r['ci95'][0])}–{pct(r['ci95'][1])}]")

    for level in sorted(ordinary):
        t = ordinary[level]
        out.append(f"| {level} | {t['Easy']['mode']} | {cell(t['Easy'])} | "
                   f"{cell(t['Normal'])} | {cell(t['Hard'])} |")
    out += ["", "## Secret levels", "",
            "| Level | After level | Mode | Target · strengths · win rate % [95 %] |",
            "|---:|---:|---|---|"]
    for r in rows:
        if r["isSecret"]:
            out.append(f"| {r['level']} | {r['afterLevel']} | {r['mode']} | {cell(r)} |")
    out += ["", "## How the configurations are chosen", "",
            "The level plan at the top of `scripts/campaign_balance.py` fixes each level's mode, "
            "the target-score band a level may use, the prizes, the requirements and the "
            "falling target curves (Easy, Normal and Hard from "
            + ", ".join("{:.0f} %".format(100 * TARGET_CURVE[t][0][1]) for t in TIERS)
            + " at the first level to "
            + ", ".join("{:.0f} %".format(100 * TARGET_CURVE[t][-1][1]) for t in TIERS)
            + " at the last). `design` measures every candidate "
            "configuration of every mode the plan uses (each set of three strengths in the solo "
            "modes; partner and pair of opponents in the partnership modes; each target score "
            "of the band), then picks, per tier, the chain of configurations that falls from "
            f"level to level by at least {100 * MIN_LEVEL_STEP:.2f} percentage points and lies "
            "nearest "
            "the target curve (a shortest path over the levels), each tier kept at least "
            f"{100 * MIN_TIER_STEP:.0f} percentage points under the one above, and no "
            "configuration used twice; as gentler wishes it "
            "prefers target scores near the level's scheduled one and opponents whose "
            "nominal strength grows with the level. The secret levels form a chain of their "
            "own, each a little harder than the Hard tier of the level it follows.", "",
            "Suicide and Whiz matches mostly end when a side falls to −200, before any target "
            "is reached, so there the target score changes little. The strength numbers do "
            "not order the opponents' real strength: three Lv3 opponents are the hardest "
            "there are, so the chosen strengths rise only loosely with the level."]
    return "\n".join(out) + "\n"


def write_report(rows, run, problems, docs):
    with open(os.path.join(docs, "campaign-balance.json"), "w", encoding="utf-8") as f:
        json.dump({"human": run["human"], "matches": run["matches"], "seed": run["seed"],
                   "curveFalls": not problems, "problems": problems,
                   "replicate": {"seed": run["replicate"]["seed"],
                                 "reversed": {k: {"failed": f, "of": n} for k, (f, n) in
                                              run["replicate"]["reversed"].items()}},
                   "entries": rows},
                  f, indent=1)
        f.write("\n")
    with open(os.path.join(docs, "campaign-balance.svg"), "w", encoding="utf-8") as f:
        f.write(svg_chart(rows))
    with open(os.path.join(docs, "campaign-balance.md"), "w", encoding="utf-8") as f:
        f.write(markdown(rows, run, problems))


# ---------------------------------------------------------------------------------------------


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def measure_campaign(args):
    entries = load_json(args.campaign)["campaignList"]
    configs = [(e["mode"], (e["bot1"], e["bot2"], e["bot3"]), e["targetPoint"]) for e in entries]
    print(f"Measuring {len(entries)} campaign entries, {args.matches} matches each...",
          file=sys.stderr)
    start = time.monotonic()
    results = measure_all(args.sim, configs, args.human, args.matches, args.seed, args.jobs)
    run = {"human": args.human, "matches": args.matches, "seed": args.seed, "jobs": args.jobs,
           "seconds": time.monotonic() - start}
    rows = measured_rows(entries, results)
    problems = curve_problems(rows)
    # The same entries on other deals: how much of the order is the seed's.
    print(f"Measuring them again with seed {args.seed + 1}...", file=sys.stderr)
    again = measure_all(args.sim, configs, args.human, args.matches, args.seed + 1, args.jobs)
    run["replicate"] = {"seed": args.seed + 1,
                        "reversed": reversals(measured_rows(entries, again))}
    run["seconds"] = time.monotonic() - start
    write_report(rows, run, problems, args.out)
    print(f"Wrote campaign-balance.md, .json, .svg in {os.path.relpath(args.out)} "
          f"({run['seconds']:.0f} s).", file=sys.stderr)
    for p in problems:
        print(f"campaign-balance: {p}", file=sys.stderr)
    return 1 if problems else 0


def design_campaign(args):
    slots = plan_slots()
    configs = grid_configs(slots)
    cache_dir = os.path.join(ROOT, "build", "campaign-balance")
    os.makedirs(cache_dir, exist_ok=True)
    cache_path = os.path.join(cache_dir, f"grid-{args.human}-{args.matches}-{args.seed}.json")
    fingerprint = sim_fingerprint(args.sim)
    cache = {}
    if os.path.exists(cache_path):
        stored = load_json(cache_path)
        if stored.get("sim") == fingerprint:
            cache = stored["results"]
    print(f"Measuring the grid: {len(configs)} configurations, {args.matches} matches each "
          f"({sum(1 for c in configs if config_key(*c) in cache)} already measured by this "
          f"simulator)...", file=sys.stderr)
    start = time.monotonic()
    try:
        grid = measure_all(args.sim, configs, args.human, args.matches, args.seed, args.jobs,
                           cache)
    finally:
        with open(cache_path, "w", encoding="utf-8") as f:
            json.dump({"sim": fingerprint, "results": cache}, f)
    print(f"Grid measured in {time.monotonic() - start:.0f} s.", file=sys.stderr)
    chosen, problems = choose(slots, grid)
    if problems:
        for p in problems:
            print(f"campaign-balance: {p}", file=sys.stderr)
        print("campaign-balance: the plan cannot be met; the campaign was not written",
              file=sys.stderr)
        return 1
    avatars = load_json(os.path.join(ROOT, "assets", "catalog", "avatars.json"))
    write_campaign(args.campaign, build_entries(chosen, avatars))
    print(f"Wrote {os.path.relpath(args.campaign, ROOT)}.", file=sys.stderr)
    print("What the grid allows each mode (lowest and highest win rate):", file=sys.stderr)
    for mode, ((low, where_low), (high, where_high)) in mode_ranges(grid).items():
        print(f"  {mode:13} {pct(low):>5} % ({where_low}) to {pct(high):>5} % ({where_high})",
              file=sys.stderr)
    return measure_campaign(args)


def main(argv):
    parser = argparse.ArgumentParser(prog="campaign-balance", description=__doc__.split("\n")[0])
    parser.add_argument("command", nargs="?", default="measure", choices=["measure", "design"])
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "tools",
                                                      "spades-sim"))
    parser.add_argument("--campaign", default=os.path.join(ROOT, "assets", "campaign.json"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"),
                        help="folder for the table, data and chart (default docs)")
    parser.add_argument("--human", default="Lv3", choices=STRENGTHS,
                        help="strength that plays seat 0 (default Lv3)")
    parser.add_argument("--matches", type=int, default=4000, help="matches per configuration")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2),
                        help="simulators running at a time (default and most 8)")
    args = parser.parse_args(argv)
    if args.matches < 1 or not 1 <= args.jobs <= 8:
        parser.error("--matches must be positive and --jobs between 1 and 8")
    if not os.access(args.sim, os.X_OK):
        parser.error(f"no simulator at {args.sim}")
    try:
        return design_campaign(args) if args.command == "design" else measure_campaign(args)
    except RuntimeError as error:  # a simulator run that failed: say which, and stop
        print(f"campaign-balance: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
