#!/usr/bin/env python3
"""Kills the headless game at random moments of its redeems and checks every restart against the reward server.

    tools/qa/kill_redeems.py BRIXEL_EXECUTABLE BRIXEL_REWARD_SERVER [--kills N] [--seconds S] [--seed S]

One device (a preference file with its device id) plays against one reference server whose accepted answers are
held back 1.5 s. Each round starts the game, waits for the reward server, checks the balances, then starts one
flow (an Amazon $10 tier redeem, the BTC exchange of PayPal tier 3, an expired phase one, an operator's rejection)
and kills the game with SIGKILL at a random moment while frames run. After every restart, once the start's
settle has answered, for each currency

    balance == granted - values of this device's accepted requests on the server (pending, approved)
               + the bitcoin of accepted exchanges (the credit each exchange's record names)

must hold to 1e-9. Prints one line per round and a summary; exits 1 on any mismatch.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

from headless_game import HeadlessGame

KEY = "Brixel-Test-Key!"
GRANTS = {"PayPal": 100000.0, "Amazon": 100000.0}


class Game(HeadlessGame):
    def __init__(self, executable, prefs, host, seed):
        super().__init__(executable, ["--prefs", prefs, "--seed", str(seed), "--set", "reward_host=" + host,
                                      "--set", "reward_key=" + KEY])

    def send_unanswered(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def pref(self, key):
        answer = self.send("pref get " + key)
        return None if answer.get("type") == "none" else answer.get("value")


def start_server(server, db):
    process = subprocess.Popen([server, "--port", "0", "--key", KEY, "--db", db, "--hold-submit", "1500"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = process.stdout.readline().strip()
    if not line.startswith("listening on "):
        raise RuntimeError("the reward server did not start: " + line)
    # Keep reading so the server never blocks on a full pipe.
    threading.Thread(target=lambda: process.stdout.read(), daemon=True).start()
    return process, line[len("listening on "):]


def expected(db, device_id, records):
    credits = {r["requestId"]: r.get("credit") for r in records}
    wanted = dict(GRANTS)
    wanted["BTC"] = 0.0
    with sqlite3.connect(db) as connection:
        rows = connection.execute(
            "SELECT currency, item_value, request_id FROM reviews WHERE device_id = ? AND status IN"
            " ('pending', 'approved')", (device_id,)).fetchall()
    for currency, value, request_id in rows:
        wanted[currency] = wanted.get(currency, 0.0) - value
        credit = credits.get(request_id)
        if credit:
            wanted[credit["currency"]] = wanted.get(credit["currency"], 0.0) + credit["value"]
    return wanted, len(rows)


def flow(game, db, rng):
    kind = rng.choice(["tier", "tier", "exchange", "expire", "reject"])
    if kind == "tier":
        game.send("tap //Icons1")
        game.send("advance 1")
        game.send("tap //CurrencyView_Amazon/Box/NewCurrencyTypeView/Content/0")
    elif kind == "exchange":
        game.send("tap //Icons2")
        game.send("advance 1")
        game.send("tap //CurrencyView_BTC/Box/NewCurrencyTypeView/Content/RedeemBTCBtn/_redeemBtn")
    elif kind == "expire":
        game.send("clock advance 43201")
        game.send("advance 11")
    else:
        with sqlite3.connect(db) as connection:
            row = connection.execute("SELECT review_id FROM reviews WHERE status = 'pending' LIMIT 1").fetchone()
            if row:
                connection.execute("UPDATE reviews SET status = 'rejected' WHERE review_id = ?", row)
        game.send("advance 1")
    return kind


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executable")
    parser.add_argument("server")
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--seconds", type=float, default=3600)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="brixel_kills_")
    prefs, db = os.path.join(folder, "prefs.db"), os.path.join(folder, "server.db")
    server, host = start_server(args.server, db)
    began, kills, mismatches, checked = time.monotonic(), 0, 0, 0
    try:
        first = True
        while kills < args.kills and time.monotonic() - began < args.seconds:
            game = Game(args.executable, prefs, host, rng.randrange(1 << 30))
            game.send("advance 1.5")
            game.send("network 30")
            if first:
                for currency, value in GRANTS.items():
                    game.send(f"pref set string QIV_cash_amount_{currency} {value}")
                for currency in ("Amazon", "PayPal"):
                    game.send(f"pref set string {currency}CashOutEMail1 player@example.com")
                    game.send(f"pref set string {currency}CashOutEMail2 player-account")
                game.send("flush")
                first = False
            with open(os.path.join(folder, "device_id")) as kept:
                device_id = kept.read().strip()
            records = json.loads(game.pref("QivRedeemRequests") or "[]")
            wanted, accepted = expected(db, device_id, records)
            checked += 1
            bad = []
            for currency, value in wanted.items():
                balance = game.send("cash " + currency)["balance"]
                if abs(balance - value) > 1e-9:
                    bad.append(f"{currency} {balance} != {value}")
            mismatches += bool(bad)
            kind = flow(game, db, rng)
            game.send_unanswered("network 3")
            time.sleep(rng.uniform(0, 2.5))
            game.kill()
            kills += 1
            print(f"kill {kills}: {kind}; {accepted} accepted on the server; " + ("; ".join(bad) or "balances agree"))
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait()
        with sqlite3.connect(db) as connection:
            states = connection.execute("SELECT status, COUNT(*) FROM reviews GROUP BY status ORDER BY status").fetchall()
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{kills} kills, {checked} restarts checked, {mismatches} with a mismatch, "
          f"{time.monotonic() - began:.0f} s; server requests: " + ", ".join(f"{n} {s}" for s, n in states))
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
