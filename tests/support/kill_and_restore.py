#!/usr/bin/env python3
"""Kills the game at random moments of an autoplay run and reopens a game's scene on the same data
folder, the same check for every game that keeps a saved game: the store must be intact, and the
scene must open exactly the saved game (it logs what it restored) or, where the save holds no game
to go on with, none. Each game's CMakeLists names its scene, the log line of its restore and the
saved keys each part of that line must match.

usage: kill_and_restore.py PEBBLIX_BINARY WORK_FOLDER --scene SCENE --restored REGEX
           --expect NAME=VALUE... --restore-if TEST... [options]

  --scene SCENE          the scene reopened (and played, unless --from-start)
  --from-start           the killed run starts as a first start does, at the loading scene
  --random N             seed of the kill times; --kill-between LOW HIGH: a kill that many seconds in
  --autoplay SECONDS     game time the killed run would play; --seed N|run: its seed, or the run's
                         number from 1
  --restored REGEX       the restore's log line, with a named group for each part compared
  --expect NAME=VALUE    the group NAME must read VALUE, taken from the store as the kill left it
                         (as the reopening left it with --after-reopening)
  --restore-if TEST      every TEST holds when the save must be restored
  --else-none            when one fails, the scene restores nothing...
  --else-unsaved KEY     ...and the reopened store holds no KEY
  --kept VALUE           a value the reopening leaves as the kill left it
  --gone KEY             a key the reopened store no longer holds
  --no-full-line KEY     the board KEY (row,col,colour triples of a 10 x 10 grid) holds no full row or
                         column: no finished move leaves one

A VALUE is KEY (not compared when the key is not stored), KEY:DEFAULT (DEFAULT when it is not),
or KEY+KEY... (the sum, a missing key counting 0). A TEST is KEY (stored, neither empty nor 0),
KEY|KEY... (any of them), KEY=V or KEY!=V (the stored value, "" when missing), or KEY~V (V is an item
of the stored comma-separated list)."""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import time


def prefs(folder):
    """(integrity, values) of the store; a kill before the game made its store (a slow start under
    load) leaves nothing to check yet."""
    path = os.path.join(folder, "prefs.db")
    if not os.path.exists(path):
        return "ok", {}
    con = sqlite3.connect(path)
    try:
        ok = con.execute("PRAGMA integrity_check").fetchone()[0]
        made = con.execute("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'").fetchone()[0]
        values = dict(con.execute("SELECT key, value FROM prefs").fetchall()) if made else {}
    finally:
        con.close()
    return ok, values


def value(ref, store):
    """The text a VALUE reference reads in `store`, or None when it is not to be compared."""
    if "+" in ref:
        return str(sum(int(store.get(key, 0)) for key in ref.split("+")))
    key, colon, default = ref.partition(":")
    if key in store:
        return str(store[key])
    return default if colon else None


def holds(test, store):
    """Whether a TEST holds in `store`."""
    for op in ("!=", "=", "~"):
        if op in test:
            key, _, expected = test.partition(op)
            stored = str(store.get(key, ""))
            if op == "~":
                return expected in stored.split(",")
            return (stored == expected) == (op == "=")
    return any(store.get(key, "") not in ("", 0, "0") for key in test.split("|"))


def full_line(board):
    """True when a board of row,col,colour triples holds a full row or column of the 10 x 10 grid."""
    nums = [int(x) for x in board.split(",")] if board else []
    cells = {(nums[i], nums[i + 1]) for i in range(0, len(nums), 3)}
    return any(all((r, c) in cells for c in range(10)) for r in range(10)) or \
        any(all((r, c) in cells for r in range(10)) for c in range(10))


def arguments():
    p = argparse.ArgumentParser(usage=__doc__)
    p.add_argument("binary")
    p.add_argument("work")
    p.add_argument("--scene", required=True)
    p.add_argument("--from-start", action="store_true")
    p.add_argument("--runs", type=int, default=8)
    p.add_argument("--random", type=int, default=1)
    p.add_argument("--kill-between", type=float, nargs=2, default=[0.2, 1.5])
    p.add_argument("--autoplay", default="600")
    p.add_argument("--seed", default="run")
    p.add_argument("--restored", required=True)
    p.add_argument("--expect", nargs="+", required=True)
    p.add_argument("--after-reopening", action="store_true")
    p.add_argument("--restore-if", nargs="+", required=True)
    p.add_argument("--else-none", action="store_true")
    p.add_argument("--else-unsaved", nargs="+", default=[])
    p.add_argument("--kept", nargs="+", default=[])
    p.add_argument("--gone", nargs="+", default=[])
    p.add_argument("--no-full-line", nargs="+", default=[])
    return p.parse_args()


def check(args, run, rng):
    """None when the run is whole, else what went wrong."""
    folder = os.path.join(args.work, "run%d" % run)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    seed = str(run + 1) if args.seed == "run" else args.seed
    play = [args.binary, "--headless", "--data-dir", folder]
    if not args.from_start:
        play += ["--scene", args.scene]
    game = subprocess.Popen(play + ["--autoplay", args.autoplay, "--seed", seed],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(rng.uniform(*args.kill_between))
    game.send_signal(signal.SIGKILL)
    game.wait()

    ok, saved = prefs(folder)
    if ok != "ok":
        return "integrity_check says %r" % ok
    for key in args.no_full_line:
        if full_line(saved.get(key, "")):
            return "the saved board %r holds a full line: not a finished move" % saved.get(key, "")

    # Reopen the scene; it logs what it restored.
    log = os.path.join(folder, "pebblix.log")
    start = os.path.getsize(log) if os.path.exists(log) else 0
    subprocess.run([args.binary, "--headless", "--data-dir", folder, "--scene", args.scene, "--autoplay", "0.02"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)
    ok, after = prefs(folder)
    if ok != "ok" or any(key in after for key in args.gone):
        return "store not clean after reopening (%r)" % ok
    with open(log, encoding="utf-8", errors="replace") as f:
        f.seek(start)
        restored = [m.groupdict() for m in re.finditer(args.restored, f.read())]

    store = after if args.after_reopening else saved
    expected = {}
    for spec in args.expect:
        name, _, ref = spec.partition("=")
        expected[name] = value(ref, store)
    if all(holds(test, store) for test in args.restore_if):
        if not restored:
            return "the saved game %r was not restored" % expected
        got = {name: text for name, text in restored[-1].items() if expected.get(name) is not None}
        want = {name: text for name, text in expected.items() if text is not None}
        if got != want:
            return "restored %r, saved %r" % (got, want)
    elif args.else_none and restored:
        return "restored %r although the save holds no game to go on with" % restored[-1]
    elif any(after.get(key, "") for key in args.else_unsaved):
        return "a game that may not be saved is stored after reopening"
    for ref in args.kept:
        if value(ref, after) != value(ref, saved):
            return "%s changed on reopening" % ref.partition(":")[0]
    print("run %d: ok (%s)" % (run, ", ".join("%s %r" % kv for kv in expected.items() if kv[1] is not None)))
    return None


def main():
    args = arguments()
    rng = random.Random(args.random)
    failures = 0
    for run in range(args.runs):
        problem = check(args, run, rng)
        if problem:
            print("run %d: %s" % (run, problem))
            failures += 1
    print("%d passed, %d failed" % (args.runs - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
