#!/usr/bin/env python3
"""Plays Brixel through the headless protocol: a greedy player taps the largest group until the level ends.

    tools/qa/autoplay.py BRIXEL_EXECUTABLE [--levels N] [--mode 1|2] [--seed S]

Prints one line per level (level, moves, score, target, outcome) and exits non-zero on a protocol error or a
board that stops answering, so QA can run long sessions unattended.
"""
import argparse
import sys

from headless_game import HeadlessGame


class Session(HeadlessGame):
    def __init__(self, executable, seed):
        super().__init__(executable, ["--seed", str(seed)])

    def close(self):
        self.send("quit")
        return self.process.wait(timeout=30)


def groups(grid):
    """Groups of two or more same-coloured tiles joined by edges, largest first: (size, row, col)."""
    seen, found = set(), []
    for r in range(10):
        for c in range(10):
            colour = grid[r][c]
            if colour < 0 or (r, c) in seen:
                continue
            stack, members = [(r, c)], []
            seen.add((r, c))
            while stack:
                y, x = stack.pop()
                members.append((y, x))
                for ny, nx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
                    if 0 <= ny < 10 and 0 <= nx < 10 and (ny, nx) not in seen and grid[ny][nx] == colour:
                        seen.add((ny, nx))
                        stack.append((ny, nx))
            if len(members) >= 2:
                found.append((len(members), r, c))
    return sorted(found, reverse=True)


def visible(session, path):
    answer = session.send(f"find {path}")
    return "error" not in answer and answer["activeInHierarchy"]


def play_level(session):
    moves, unchanged, last = 0, 0, None
    while True:
        board = session.send("board")
        if "error" in board:
            return moves, None
        if board["state"] != "Ready":
            session.send("advance 0.1")
            continue
        options = groups(board["grid"])
        if not options:
            session.send("advance 3")
            return moves, board
        if board["grid"] == last:
            unchanged += 1
            if unchanged >= 3:
                raise RuntimeError(f"level {board['level']}: taps change nothing (a guided step may be waiting)")
        else:
            unchanged = 0
        last = board["grid"]
        _, row, col = options[unchanged % len(options)]
        answer = session.send(f"tile {row} {col}")
        if "error" in answer:
            hint = " (mode 1 has no board until the mode-2 tutorial is done)" if moves == 0 else ""
            raise RuntimeError(f"tile {row} {col}: {answer['error']}{hint}")
        moves += 1
        session.send("advance 1.5")
        if moves > 200:
            raise RuntimeError(f"level {board['level']} did not end after 200 moves")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("executable")
    parser.add_argument("--levels", type=int, default=5)
    parser.add_argument("--mode", type=int, choices=(1, 2), default=2)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    try:
        return play(args)
    except RuntimeError as error:
        print(f"autoplay: {error}", file=sys.stderr)
        return 1


def play(args):
    session = Session(args.executable, args.seed)
    session.send("tap //Scene2_btn" if args.mode == 2 else "tap //Scene1_btn")
    session.send("advance 1")
    for _ in range(args.levels):
        moves, board = play_level(session)
        if board is None:
            print("no board: the game left the game scene", file=sys.stderr)
            return 1
        won = visible(session, "//VictoryPanel")
        lost = visible(session, "//Loss_Panel")
        outcome = "won" if won else ("lost" if lost else "no panel")
        print(f"level {board['level']}: {moves} moves, score {board['score']} / {board['target']}: {outcome}")
        if not (won or lost):
            return 1
        panel = "//VictoryPanel/Pause/NextSceneButton" if won else "//Loss_Panel/Pause/ResetSceneButton"
        answer = session.send(f"tap {panel}")
        if "error" in answer:
            raise RuntimeError(f"{panel}: {answer['error']}")
        session.send("advance 1.5")
    return session.close()


if __name__ == "__main__":
    sys.exit(main())
