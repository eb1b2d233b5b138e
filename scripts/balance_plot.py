#!/usr/bin/python3
"""Draws the balance picture from the runs of scripts/balance.sh.

    balance_plot.py RUNS_DIR OUT.png

RUNS_DIR holds, per match, ROLE-AI-SEED.json (the --report object) and ROLE-AI-SEED.events
(the trace's play_start, machine_decoded and match_end lines). Prints the figures it draws.
"""
import glob
import json
import os
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

GROUPS = [("hider", "direct"), ("hider", "fsm"), ("hunter", "direct"), ("hunter", "fsm")]
COLOURS = {"hider": "#3d9a5b", "hunter": "#c8483b"}
# Endings from the human's seat: won by these, lost by the rest.
ENDING_COLOURS = {
    "gate": "#3d9a5b", "eliminations": "#c8483b", "machines": "#e0a030",
    "knocked_out": "#7b4fa0", "clock": "#607080", "give_up": "#b0b0b0",
}


def load(runs):
    matches = {g: [] for g in GROUPS}
    for path in sorted(glob.glob(os.path.join(runs, "*.json"))):
        m = re.match(r"(hider|hunter)-(direct|fsm)-(\d+)\.json$", os.path.basename(path))
        if not m:
            continue
        role, ai = m.group(1), m.group(2)
        try:
            with open(path) as f:
                report = json.load(f)[role]
        except (OSError, ValueError, KeyError):
            continue  # a run that did not finish writes no report
        events = []
        ev_path = path[:-5] + ".events"
        if os.path.exists(ev_path):
            with open(ev_path) as f:
                events = [json.loads(line) for line in f if line.strip()]
        start = next((e["t"] for e in events if e["event"] == "play_start"), None)
        decodes = [e["t"] - start for e in events
                   if start is not None and e["event"] == "machine_decoded"]
        won = report.get("won", {})
        lost = report.get("lost", {})
        matches[(role, ai)].append({
            "won": sum(won.values()) > 0,
            "ending": next(iter(won or lost), "unfinished"),
            "seconds": report.get("playSeconds", 0.0),
            "decodes": decodes,
            "actors": report.get("actors", {}),
        })
    return matches


def label(g):
    return f"{g[0]}\n--ai {g[1]}"


def main():
    runs, out = sys.argv[1], sys.argv[2]
    matches = load(runs)
    if not any(matches.values()):
        sys.exit("balance_plot.py: no reports in " + runs)
    fig, axes = plt.subplots(2, 2, figsize=(13, 9))
    fig.suptitle("Hide and Seek at School: balance over seeded headless matches "
                 f"({max(len(v) for v in matches.values())} per role and AI)", fontsize=14)

    # Win rate by role and ending: one stacked bar per group, wins above the axis.
    ax = axes[0][0]
    endings = sorted({m["ending"] for ms in matches.values() for m in ms})
    for i, g in enumerate(GROUPS):
        ms = matches[g]
        total = max(len(ms), 1)
        up = down = 0.0
        for ending in endings:
            for won in (True, False):
                share = sum(1 for m in ms if m["ending"] == ending and m["won"] == won) / total
                if share == 0:
                    continue
                colour = ENDING_COLOURS.get(ending, "#333333")
                if won:
                    ax.bar(i, share, bottom=up, color=colour, edgecolor="white")
                    up += share
                else:
                    ax.bar(i, -share, bottom=-down, color=colour, edgecolor="white", hatch="//")
                    down += share
        ax.text(i, up + 0.03, f"{up:.0%}", ha="center", fontweight="bold")
        print(f"{g[0]:6} {g[1]:6}: {len(ms)} matches, won {up:.0%}, endings " +
              ", ".join(f"{e}={sum(1 for m in ms if m['ending'] == e)}" for e in endings))
    ax.axhline(0, color="black", linewidth=0.8)
    ax.set_xticks(range(len(GROUPS)), [label(g) for g in GROUPS])
    ax.set_ylim(-1.1, 1.15)
    ax.set_ylabel("share of matches (won above, lost below)")
    ax.set_title("Wins and losses of the player's seat, by ending")
    handles = [plt.Rectangle((0, 0), 1, 1, color=ENDING_COLOURS.get(e, "#333333")) for e in endings]
    ax.legend(handles, endings, fontsize=8, loc="lower right")

    # Match length distribution.
    ax = axes[0][1]
    data = [[m["seconds"] / 60 for m in matches[g]] or [0] for g in GROUPS]
    box = ax.boxplot(data, patch_artist=True, showmeans=True)
    for patch, g in zip(box["boxes"], GROUPS):
        patch.set_facecolor(COLOURS[g[0]])
        patch.set_alpha(0.6 if g[1] == "direct" else 0.35)
    ax.set_xticks(range(1, len(GROUPS) + 1), [label(g) for g in GROUPS])
    ax.axhline(10, color="grey", linestyle=":", linewidth=1)
    ax.text(4.45, 10, "clock", va="bottom", ha="right", color="grey", fontsize=8)
    ax.set_ylabel("minutes of play")
    ax.set_title("Match length")
    for g, d in zip(GROUPS, data):
        d = sorted(d)
        print(f"{g[0]:6} {g[1]:6}: match length median {d[len(d) // 2]:.1f} min")

    # Machines decoded over the minutes of a match (mean over the group's matches).
    ax = axes[1][0]
    minutes = [x / 4 for x in range(0, 41)]
    for g in GROUPS:
        ms = matches[g]
        if not ms:
            continue
        mean = [sum(sum(1 for t in m["decodes"] if t / 60 <= x) for m in ms) / len(ms)
                for x in minutes]
        ax.plot(minutes, mean, color=COLOURS[g[0]], linestyle="-" if g[1] == "direct" else "--",
                label=f"{g[0]}, --ai {g[1]}")
    ax.axhline(3, color="grey", linestyle=":", linewidth=1)
    ax.text(0.1, 3.02, "gate opens", color="grey", fontsize=8, va="bottom")
    ax.set_xlabel("minutes since play started")
    ax.set_ylabel("machines decoded (mean)")
    ax.set_title("Machines decoded over time")
    ax.legend(fontsize=8)

    # Stuck time by kind of actor: the share of watched seconds spent stuck.
    ax = axes[1][1]
    kinds = sorted({k for ms in matches.values() for m in ms for k in m["actors"]})
    width = 0.8 / max(len(kinds), 1)
    for j, kind in enumerate(kinds):
        shares = []
        for g in GROUPS:
            seconds = sum(m["actors"].get(kind, {}).get("seconds", 0) for m in matches[g])
            stuck = sum(m["actors"].get(kind, {}).get("stuckSeconds", 0) for m in matches[g])
            shares.append(100 * stuck / seconds if seconds > 0 else 0)
        ax.bar([i + (j - (len(kinds) - 1) / 2) * width for i in range(len(GROUPS))], shares,
               width, label=kind)
        print(f"stuck {kind:10}: " + ", ".join(f"{g[0]}/{g[1]} {s:.2f}%" for g, s in
                                               zip(GROUPS, shares)))
    ax.set_xticks(range(len(GROUPS)), [label(g) for g in GROUPS])
    ax.set_ylabel("% of watched time stuck (8 s or more in place)")
    ax.set_title("Stuck time by kind of actor")
    if kinds:
        ax.legend(fontsize=8)

    fig.tight_layout()
    fig.savefig(out, dpi=90)
    print("balance_plot.py: wrote " + out)


if __name__ == "__main__":
    main()
