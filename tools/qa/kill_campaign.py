#!/usr/bin/env python3
"""Kills the headless game at random moments of its money flows and checks that no credit is lost or paid twice.

    tools/qa/kill_campaign.py BRIXEL REWARD_SERVER [--kills N] [--minutes M] [--seed S] [--config FILE]
                              [--hold-submit MS] [--phone-pieces N] [--exchange-tier V] [--keep DIR] [--report FILE]

One device (a preference file) plays against one reference server (SQLite ledger in a temporary folder, the
shipped configuration unless --config names another, with a phone prize of --phone-pieces pieces and no piece
reward for the order itself, and the PayPal tier the BTC exchange trades worth --exchange-tier, so that orders
and exchanges are reached). Each round starts the game, waits for cash-out, runs one
flow (receive dialog, cash chips of the award rain, the prize wheel, a tier redeem, the BTC exchange, a phone
order) and stops the game at a random moment of it: a SIGKILL right after `flush`, or now and then `quit`.
Before stopping it the script records, per currency, balance + pending credits from the game's `cash` answers.
After the restart (and the settle the start runs against the server) it checks, per currency:

  * flows that only credit: balance + pending equals what the game announced just before the kill (its `cash`
    answers, and the amount of a receive dialog collected by a direct tap);
  * flows that redeem: balance + pending + the accepted redeems on the server (every request not rejected,
    expired or withdrawn) is what it was before the flow, plus the BTC an exchange whose PayPal request the
    server holds is owed.

The campaign is bounded by --kills and --minutes, whichever comes first. It prints one line per mismatch and a
summary (kills per flow, mismatches per flow) as JSON, also written to --report. Exit status 1 when a mismatch
was found, 2 when the game or the server could not be driven.
"""
import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

from headless_game import HeadlessGame, ProtocolError

CURRENCIES = ["PayPal", "Amazon", "BTC", "iPhone12", "Diamond"]
KEY = "Brixel-Test-Key!"
CARDS = {"PayPal": ("_payPalReceive", 0, 2), "Amazon": ("_AmazonReceive", 1, 3), "BTC": ("_btcReceive", 4, 5)}
TOLERANCE = 1e-9
SETTLED = "status NOT IN ('rejected', 'expired', 'withdrawn')"


class Server:
    def __init__(self, executable, config, folder, hold_ms):
        self.db = os.path.join(folder, "ledger.db")
        self.log = open(os.path.join(folder, "server.log"), "w")
        hold = ["--hold-submit", str(hold_ms)] if hold_ms else []
        self.process = subprocess.Popen([executable, "--port", "0", "--key", KEY, "--config", config, "--db", self.db] + hold,
                                        stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("listening on "):
            raise ProtocolError(f"the reward server did not start: {line!r}")
        self.host = line[len("listening on "):].strip()

    def redeemed(self, device):
        """Value of every request of the device the server holds, per currency."""
        totals = {c: 0.0 for c in CURRENCIES}
        with sqlite3.connect(self.db, timeout=10) as ledger:
            for currency, value in ledger.execute(
                    f"SELECT currency, SUM(item_value) FROM reviews WHERE device_id = ? AND {SETTLED} GROUP BY currency",
                    (device,)):
                totals[currency] = totals.get(currency, 0.0) + (value or 0.0)
        return totals

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)
        self.log.close()


class Game(HeadlessGame):
    def __init__(self, executable, prefs, server, seed, log):
        super().__init__(executable, ["--scene", "1", "--seed", str(seed), "--prefs", prefs, "--set",
                                      f"reward_host={server.host}", "--set", f"reward_key={KEY}"], stderr=log)

    def ok(self, line):
        """Sends a command that may fail (an object not shown now); true when it did something."""
        answer = self.send(line)
        return "error" not in answer and answer.get("ok", True) is not False

    def shown(self, path):
        answer = self.send(f"find {path}")
        return answer.get("activeInHierarchy") is True

    def holdings(self):
        """Balance + pending credits per currency."""
        held = {}
        for currency in CURRENCIES:
            answer = self.send(f"cash {currency}")
            held[currency] = answer["balance"] + answer.get("pending", 0.0)
        return held

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(timeout=30)

    def quit(self):
        self.send("quit")
        self.process.wait(timeout=30)


def start(args, prefs, server, rng, log):
    game = Game(args.game, prefs, server, rng.randrange(1 << 30), log)
    game.send("advance 1.5")
    for _ in range(3):
        game.send("network")
        if game.send("cashout")["enabled"]:
            break
    else:
        raise ProtocolError("cash-out did not open")
    game.send("advance 0.2")
    game.send("network")
    return game


def device_id(prefs):
    with open(os.path.join(os.path.dirname(prefs), "device_id")) as file:
        return file.read().strip()


def campaign_config(shipped, pieces, exchange, folder):
    """The shipped configuration with a phone prize of `pieces` pieces, so the wheel's pieces reach an order,
    without the order's own piece reward, so an order only redeems, and with the fourth PayPal tier (the one the
    BTC exchange trades) worth `exchange`, so exchanges are reached."""
    document = json.load(open(shipped))
    for currency in document["data"]["mulit_currency"]:
        if currency["currency"] == "PayPal" and len(currency["item_configs"]) > 3:
            currency["item_configs"][3]["value"] = str(exchange)
        if currency["currency"] != "iPhone12":
            continue
        for item in currency["item_configs"]:
            item["value"] = str(pieces)
        for rule in currency["pop_rules"]:
            if rule["event"] == "iPhone12Rv":
                rule.update({"name": "event_with_rate", "param": "0"})
    path = os.path.join(folder, "campaign_config.json")
    with open(path, "w") as file:
        json.dump(document, file)
    return path


def config_events(config):
    """(currency, event) of every always-offered pop rule of the dialog's three currencies."""
    events = []
    for currency in json.load(open(config))["data"]["mulit_currency"]:
        if currency["currency"] not in CARDS:
            continue
        for rule in currency["pop_rules"]:
            if rule.get("name") == "event_with_rate" and rule.get("param") == "100":
                events.append((currency["currency"], rule["event"]))
    return events


def tiers(config):
    return {c["currency"]: [float(item["value"]) for item in c["item_configs"]]
            for c in json.load(open(config))["data"]["mulit_currency"]}


def collect_dialog(game, rng):
    """Collects the receive dialog's offer the way it asks: directly or after a video. A direct collect is
    announced by the dialog itself (its card showed the amount, the tap collected it): (currency, amount)."""
    receive = game.send("cashout")["receive"]
    if not receive["open"] or receive["currency"] not in CARDS:
        return None
    card, direct, video = CARDS[receive["currency"]]
    if receive["pick"] == 1:
        if game.ok(f"tap //ReceiveView/{card}/_redeemBtn{direct}"):
            return receive["currency"], receive["value"]
    elif rng.random() < 0.9:
        game.send("ads next reward")
        game.ok(f"tap //ReceiveView/{card}/_redeemBtn{video}")
    return None


def run_on(game, rng, seconds):
    """Lets the flow go on for a random part of `seconds`, in frames of random length."""
    end = rng.uniform(0, seconds)
    passed = 0.0
    while passed < end:
        step = rng.choice([1 / 60, 0.05, 0.2, 0.5])
        game.send(f"advance {step}")
        passed += step


# Each flow drives the game up to some point of its own and returns (kind, extra): kind "credit" or "redeem";
# the flow's last stretch of play is left to the kill moment.

def flow_receive(game, rng, ctx):
    currency, event = rng.choice(ctx["events"])
    game.send(f"receive {currency} {event}")
    game.send("advance 0.1")
    collected = collect_dialog(game, rng) if rng.random() < 0.85 else None
    run_on(game, rng, 4)
    return "credit", {"collected": collected} if collected else {}


def flow_rain(game, rng, ctx):
    if not game.shown("//CashOutAwardRainBtn"):
        game.send("advance 61")
    if not game.ok("tap //CashOutAwardRainBtn"):
        return "credit", {}
    game.send("advance 3.5")
    for _ in range(rng.randrange(1, 80)):
        coins = game.send("find //CashOutAwardRainView").get("children", [])
        coins = [name for name in coins if name.startswith("Coin")]
        for name in rng.sample(coins, min(len(coins), 3)):
            game.ok(f"tap //CashOutAwardRainView/{name}")
        game.send("advance 0.1")
    if rng.random() < 0.4:
        game.send("advance 8")  # the rain ends: its final reward
        collect_dialog(game, rng)
    run_on(game, rng, 3)
    return "credit", {}


def flow_wheel(game, rng, ctx):
    if not game.shown("//Iphone12Panel"):
        game.ok("tap //_iphoneBtn")
        game.send("advance 0.6")
    game.send("ads next reward")
    if not game.ok("tap //Iphone12Panel/Box/Content/SpinWheel/spinBtn"):
        return "credit", {}
    run_on(game, rng, 9)
    if rng.random() < 0.7:
        game.send("advance 9")
        collect_dialog(game, rng)
        claim = game.send("phone")["claim"]
        if claim["open"]:
            if claim["pick"] == 1:
                game.ok("tap //iphone12AdObj/Box/noADBtn")
            else:
                game.send("ads next reward")
                game.ok("tap //iphone12AdObj/Box/watchAdBtn")
        run_on(game, rng, 3)
    return "credit", {}


def answer_or_not(game, rng):
    """The kill comes while the request is on its way, or after a random wait that its answer may beat."""
    if rng.random() < 0.4:
        game.send("advance 0.017")
    else:
        game.send(f"network {rng.uniform(0.001, 0.3):.3f}")


def open_page(game, currency):
    game.send("pref set int CashOutPaypalView 1")
    game.ok("tap //Icons" + str(["PayPal", "Amazon", "BTC"].index(currency)))
    game.send("advance 0.6")


def flow_redeem(game, rng, ctx):
    held = ctx["held"]
    choices = [(c, i) for c in CARDS for i, value in enumerate(ctx["tiers"].get(c, [])[:4]) if value <= held[c]]
    if not choices:
        return None
    currency, index = rng.choice(choices)
    open_page(game, currency)
    game.ok(f"tap //CurrencyView_{currency}/Box/NewCurrencyTypeView/Content/{index}")
    answer_or_not(game, rng)
    return "redeem", {}


def flow_exchange(game, rng, ctx):
    # The exchange block trades the fourth PayPal tier.
    paypal = ctx["tiers"].get("PayPal", [])
    if len(paypal) < 4 or paypal[3] > ctx["held"]["PayPal"]:
        return None
    open_page(game, "BTC")
    shown = game.send("find //RedeemBTCBtn/_BTCText").get("text", "")
    try:
        offer = float(shown.replace(",", ""))
    except ValueError:
        return None
    game.ok("tap //RedeemBTCBtn/_redeemBtn")
    answer_or_not(game, rng)
    return "redeem", {"exchange": offer}


def flow_order(game, rng, ctx):
    phone = game.send("phone")
    if not phone["available"] or phone["ordered"] or phone["delivered"] or phone["pieces"] < phone["needed"]:
        return None
    game.ok("tap //_iphoneBtn")
    game.send("advance 0.6")
    if not game.ok("tap //_acquireBtn"):
        return None
    game.send("advance 0.5")
    game.ok("phone form order@example.com order-account")
    game.ok("tap //Iphone12View/CurrencyCashView/_all/_redeemBtn")
    answer_or_not(game, rng)
    return "redeem", {}


FLOWS = {"receive": flow_receive, "rain": flow_rain, "wheel": flow_wheel, "redeem": flow_redeem,
         "exchange": flow_exchange, "order": flow_order}


def check(kind, extra, pre, pre_server, announced, after, after_server):
    """Mismatches per currency: (currency, expected, found)."""
    wrong = []
    for c in CURRENCIES:
        tolerance = TOLERANCE * max(1.0, abs(pre[c]))
        if kind == "credit":
            expected, found = announced[c], after[c]
            # A collected dialog's amount is owed from the tap on, whether or not its coins had landed.
            if extra.get("collected") and extra["collected"][0] == c:
                expected = max(expected, pre[c] + extra["collected"][1])
        else:
            owed = 0.0
            if c == "BTC" and "exchange" in extra and after_server["PayPal"] > pre_server["PayPal"] + TOLERANCE:
                credited = announced[c] - pre[c]
                if credited > TOLERANCE:
                    owed = credited  # the answer came before the kill: the exact amount is known
                else:
                    owed = extra["exchange"]  # only the block's text: eight decimals
                    tolerance = max(tolerance, 5e-9)
            expected, found = pre[c] + pre_server[c] + owed, after[c] + after_server[c]
        if abs(expected - found) > tolerance:
            wrong.append((c, expected, found))
    return wrong


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("server")
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--config", default=os.path.join(os.path.dirname(__file__), "../../rewardserver/default_config.json"))
    parser.add_argument("--hold-submit", type=int, default=0,
                        help="the server holds each redeem answer this many ms, so kills also fall after it decided")
    parser.add_argument("--phone-pieces", type=int, default=2, help="pieces the phone prize costs (default 2)")
    parser.add_argument("--exchange-tier", type=float, default=10,
                        help="value of the PayPal tier the BTC exchange trades (default 10)")
    parser.add_argument("--keep", help="folder for the device, ledger and logs (default: a temporary one, removed)")
    parser.add_argument("--report", help="also write the summary to this file")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    folder = args.keep or tempfile.mkdtemp(prefix="brixel-kills-")
    os.makedirs(folder, exist_ok=True)
    prefs = os.path.join(folder, "prefs.db")
    log = open(os.path.join(folder, "game.log"), "a")
    config = campaign_config(args.config, args.phone_pieces, args.exchange_tier, folder)
    server = Server(args.server, config, folder, args.hold_submit)
    ctx = {"events": config_events(config), "tiers": tiers(config)}
    summary = {"kills": 0, "quits": 0, "rounds": {}, "mismatches": {}, "examples": [], "seed": args.seed}
    deadline = time.monotonic() + args.minutes * 60
    status = 0
    try:
        game = start(args, prefs, server, rng, log)
        # Details for every currency, so a redeem goes out at its tap.
        for c in list(CARDS) + ["iPhone12"]:
            game.send(f"pref set string {c}CashOutEMail1 player@example.com")
            game.send(f"pref set string {c}CashOutEMail2 player-account")
        game.send("flush")
        device = device_id(prefs)
        while summary["kills"] + summary["quits"] < args.kills and time.monotonic() < deadline:
            pre = game.holdings()
            pre_server = server.redeemed(device)
            ctx["held"] = pre
            names = list(FLOWS)
            name = rng.choice(names)
            outcome = FLOWS[name](game, rng, ctx)
            if outcome is None:  # not reachable yet (no balance for a tier, no pieces): earn first
                name, outcome = "receive", flow_receive(game, rng, ctx)
            kind, extra = outcome
            announced = game.holdings()
            if rng.random() < 0.2:
                game.quit()
                summary["quits"] += 1
            else:
                game.send("flush")
                game.kill()
                summary["kills"] += 1
            summary["rounds"][name] = summary["rounds"].get(name, 0) + 1
            game = start(args, prefs, server, rng, log)
            after = game.holdings()
            after_server = server.redeemed(device)
            for currency, expected, found in check(kind, extra, pre, pre_server, announced, after, after_server):
                summary["mismatches"][name] = summary["mismatches"].get(name, 0) + 1
                line = {"round": summary["kills"] + summary["quits"], "flow": name, "currency": currency,
                        "expected": expected, "found": found}
                print(json.dumps(line), flush=True)
                if len(summary["examples"]) < 20:
                    summary["examples"].append(line)
                status = 1
        game.quit()
    except (ProtocolError, json.JSONDecodeError, OSError, subprocess.TimeoutExpired, KeyError) as error:
        print(f"kill campaign stopped: {error}", file=sys.stderr)
        status = 2
    finally:
        server.stop()
        log.close()
    summary["seconds"] = round(args.minutes * 60 - max(0.0, deadline - time.monotonic()), 1)
    print(json.dumps(summary, indent=1))
    if args.report:
        with open(args.report, "w") as file:
            json.dump(summary, file, indent=1)
    if not args.keep:
        subprocess.run(["rm", "-rf", folder], check=False)
    return status


if __name__ == "__main__":
    sys.exit(main())
