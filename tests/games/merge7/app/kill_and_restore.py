#!/usr/bin/env python3
"""Kills the game at random moments of a Merge 7 autoplay run and reopens Merge 7 on the same data
folder: the store must be intact and the scene must open exactly the saved game (board, offered
piece, score, revive and refresh counts) with the stored coins.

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
RESTORED = re.compile(r'Merge 7: restored board "([^"]*)" score (\d+) piece "([^"]*)" revives (\d+)/(\d+) '
                      r'refreshes (\d+) coins (\d+)')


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


def main():
    binary, work = sys.argv[1], sys.argv[2]
    rng = random.Random(7)
    failures = 0
    for run in range(RUNS):
        folder = os.path.join(work, "run%d" % run)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        game = subprocess.Popen([binary, "--headless", "--data-dir", folder, "--scene", "GameMerged",
                                 "--autoplay", "600", "--seed", str(run + 1)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.3, 2.0))
        game.send_signal(signal.SIGKILL)
        game.wait()

        ok, saved = prefs(folder)
        if ok != "ok":
            print("run %d: integrity_check says %r" % (run, ok))
            failures += 1
            continue
        expected = (str(saved.get("KEY_BOARD_Merged", "")), str(saved.get("KEY_NEXT_INFO_Merged", "")),
                    int(saved.get("KEY_SCORE_Merged", 0)), int(saved.get("KEY_AD_REVIVE_Merged", 0)),
                    int(saved.get("KEY_COIN_REVIVE_Merged", 0)), int(saved.get("KEY_REFRESH_Merged", 0)))
        coins = saved.get("KEY_GOODS_COIN")
        guide_done = int(saved.get("KEY_GUIDE_DONE_Merged", 0)) == 1

        log = os.path.join(folder, "pebblix.log")
        start = os.path.getsize(log) if os.path.exists(log) else 0
        subprocess.run([binary, "--headless", "--data-dir", folder, "--scene", "GameMerged", "--autoplay", "0.02"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)
        ok, after = prefs(folder)
        if ok != "ok":
            print("run %d: store not clean after reopening (%r)" % (run, ok))
            failures += 1
            continue
        with open(log, encoding="utf-8", errors="replace") as f:
            f.seek(start)
            text = f.read()
        restored = RESTORED.findall(text)
        if not guide_done:
            if restored or after.get("KEY_BOARD_Merged", ""):
                print("run %d: a game during the guide was saved or restored" % run)
                failures += 1
                continue
            print("run %d: ok (killed during the guide)" % run)
            continue
        if not restored:
            print("run %d: the saved game %r was not restored" % (run, expected))
            failures += 1
            continue
        got = restored[-1]
        got_game = (got[0], got[2], int(got[1]), int(got[3]), int(got[4]), int(got[5]))
        if got_game != expected:
            print("run %d: restored %r, saved %r" % (run, got_game, expected))
            failures += 1
            continue
        if coins is not None and int(got[6]) != int(coins):
            print("run %d: coins %s, stored %s" % (run, got[6], coins))
            failures += 1
            continue
        print("run %d: ok (board %r, piece %r, score %d)" % (run, expected[0], expected[1], expected[2]))
    print("%d passed, %d failed" % (RUNS - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
