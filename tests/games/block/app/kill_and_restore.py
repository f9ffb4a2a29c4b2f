#!/usr/bin/env python3
"""Kills the game at random moments of a Block puzzle autoplay run and reopens "Game1010" on the
same data folder: the store must be intact and the scene must open exactly the last saved move
(board, offered shapes, score, hammer uses), with the unlocked groups and coins as stored.

usage: kill_and_restore.py PEBBLIX_BINARY WORK_FOLDER"""
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

RUNS = 8
GAME = "Block_1010"


def prefs(folder):
    """(integrity, values) of the store; a kill before the store was made leaves no values."""
    con = sqlite3.connect(os.path.join(folder, "prefs.db"))
    try:
        ok = con.execute("PRAGMA integrity_check").fetchone()[0]
        made = con.execute("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'").fetchone()[0]
        values = dict(con.execute("SELECT key, value FROM prefs").fetchall()) if made else {}
    finally:
        con.close()
    return ok, values


def full_line(board):
    """True when the saved board holds a full row or column (no finished move leaves one)."""
    nums = [int(x) for x in board.split(",")] if board else []
    cells = {(nums[i], nums[i + 1]) for i in range(0, len(nums), 3)}
    return any(all((r, c) in cells for c in range(10)) for r in range(10)) or \
        any(all((r, c) in cells for r in range(10)) for c in range(10))


def main():
    binary, work = sys.argv[1], sys.argv[2]
    rng = random.Random(1010)
    failures = 0
    for run in range(RUNS):
        folder = os.path.join(work, "run%d" % run)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        game = subprocess.Popen([binary, "--headless", "--scene", "Game1010", "--data-dir", folder, "--autoplay", "900",
                                 "--seed", str(run + 1)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.2, 1.5))
        game.send_signal(signal.SIGKILL)
        game.wait()

        ok, saved = prefs(folder)
        if ok != "ok":
            print("run %d: integrity_check says %r" % (run, ok))
            failures += 1
            continue
        board = saved.get("KEY_1010_BOARD" + GAME, "")
        shapes = saved.get("KEY_1010_SHAPE" + GAME, "")
        score = int(saved.get("KEY_1010_SCORE" + GAME, 0))
        hammers = int(saved.get("KEY_1010_REVIVE_TIME" + GAME, 0)) + int(saved.get("KEY_1010_STAR_REVIVE" + GAME, 0))
        over = int(saved.get("KEY_1010_GAMEOVER" + GAME, 0)) == 1
        coins = int(saved.get("KEY_GOODS_COIN", 300))
        groups = saved.get("KEY_1010_UNLOCK_SHAPES", "")
        if full_line(board):
            print("run %d: the saved board %r holds a full line: not a finished move" % (run, board))
            failures += 1
            continue

        log = os.path.join(folder, "pebblix.log")
        start = os.path.getsize(log) if os.path.exists(log) else 0
        subprocess.run([binary, "--headless", "--data-dir", folder, "--scene", "Game1010", "--autoplay", "0.02"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)
        ok, after = prefs(folder)
        if ok != "ok":
            print("run %d: store not clean after reopening (%r)" % (run, ok))
            failures += 1
            continue
        with open(log, encoding="utf-8", errors="replace") as f:
            f.seek(start)
            text = f.read()
        restored = re.findall(r'Block_1010: restored board "([^"]*)" shapes "([^"]*)" score (\d+) hammers (\d+) '
                              r'coins (\d+) groups "([^"]*)"', text)
        expected = (board, shapes, str(score), str(hammers), str(coins), groups)
        if (board or shapes) and not over and "1100" in groups.split(","):
            if not restored:
                print("run %d: a saved game %r / %r was not restored" % (run, board, shapes))
                failures += 1
                continue
            if restored[-1] != expected:
                print("run %d: restored %r, saved %r" % (run, restored[-1], expected))
                failures += 1
                continue
        elif restored:
            print("run %d: restored %r although the save was over or empty" % (run, restored[-1]))
            failures += 1
            continue
        if after.get("KEY_1010_UNLOCK_SHAPES", "") != groups or int(after.get("KEY_GOODS_COIN", 300)) != coins:
            print("run %d: groups or coins changed on reopening" % run)
            failures += 1
            continue
        print("run %d: ok (board %d blocks, shapes %r, score %d, hammers %d)" %
              (run, len(board.split(",")) // 3 if board else 0, shapes, score, hammers))
    print("%d passed, %d failed" % (RUNS - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
