#!/usr/bin/env python3
"""Kills the game at random moments of an autoplay run and reopens Drop 2048 on the same data
folder: the store must be intact, hold one whole saved game, and the scene must open exactly it.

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


def prefs(folder):
    path = os.path.join(folder, "prefs.db")
    # A kill before the game made its store (a slow start under load) leaves nothing to check yet.
    if not os.path.exists(path):
        return "ok", {}
    con = sqlite3.connect(path)
    try:
        ok = con.execute("PRAGMA integrity_check").fetchone()[0]
        if not con.execute("SELECT 1 FROM sqlite_schema WHERE name = 'prefs'").fetchone():
            return ok, {}
        values = dict(con.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        con.close()
    return ok, values


def main():
    binary, work = sys.argv[1], sys.argv[2]
    rng = random.Random(2048)
    failures = 0
    for run in range(RUNS):
        folder = os.path.join(work, "run%d" % run)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        game = subprocess.Popen([binary, "--headless", "--data-dir", folder, "--autoplay", "600", "--seed", "1"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.15, 1.2))
        game.send_signal(signal.SIGKILL)
        game.wait()

        ok, saved = prefs(folder)
        if ok != "ok":
            print("run %d: integrity_check says %r" % (run, ok))
            failures += 1
            continue
        board = saved.get("KEY_BOARD_Drop_2048", "")
        score = saved.get("KEY_SCORE_Drop_2048", 0)
        coins = saved.get("KEY_COIN_AMOUNT", None)

        # Reopen the scene; it logs what it restored.
        log = os.path.join(folder, "pebblix.log")
        subprocess.run([binary, "--headless", "--data-dir", folder, "--scene", "Drop2048", "--autoplay", "0.02"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=60)
        ok, after = prefs(folder)
        if ok != "ok" or "KEY_SAVE_JOURNAL_2048" in after:
            print("run %d: store not clean after reopening (%r)" % (run, ok))
            failures += 1
            continue
        # A journal left by the kill is applied on reopening: compare with what is stored now.
        board = after.get("KEY_BOARD_Drop_2048", "")
        score = after.get("KEY_SCORE_Drop_2048", 0)
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        restored = re.findall(r'Drop 2048: restored board "([^"]*)" score (\d+) coins (\d+)', text)
        over = after.get("KEY_GAMEOVER_Drop_2048", 0) == 1
        if board and not over:
            if not restored:
                print("run %d: a saved board %r was not restored" % (run, board))
                failures += 1
                continue
            got_board, got_score, got_coins = restored[-1]
            if got_board != board or int(got_score) != int(score):
                print("run %d: restored %r/%s, saved %r/%s" % (run, got_board, got_score, board, score))
                failures += 1
                continue
            if coins is not None and int(got_coins) != int(after.get("KEY_COIN_AMOUNT", coins)):
                print("run %d: coins %s, stored %s" % (run, got_coins, coins))
                failures += 1
                continue
        print("run %d: ok (board %r, score %s)" % (run, board, score))
    print("%d passed, %d failed" % (RUNS - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
