#!/usr/bin/env python3
"""Generates, checks and reports the difficulty of the level board file puzzle.json."""

import argparse
import json
import random
import sys
from pathlib import Path

ROWS = COLS = 10
COLOURS = 5                      # Blue, Red, Purple, Orange, Yellow = 0..4
BOARD_COUNT = 100                # the game reads 0..98; one spare
MIN_BOARDS = 99
SEED = 20240611

REPO = Path(__file__).resolve().parents[2]
DEFAULT_OUT = REPO / "resources" / "BrixelJson" / "puzzle.json"

# Score counter timing, in milliseconds so that event order is exact.
POP_GAP_MS = 45                  # one tile pops every 0.045 s
LABEL_FLIGHT_MS = 1000           # a score label credits when it lands, 1 s after its pop
MOVE_MS = 300                    # one fall or one slide
READY_MS = 100                   # taps come back 0.1 s after the last move
COUNTER_START = 5

LEFTOVER_BONUS = 20              # per tile left, only when 1..7 tiles are left
LEFTOVER_BONUS_MAX_TILES = 7

START_TARGET = 2000
EARLY_TARGET_STEP = 2000         # new level index 5 or less
LATE_TARGET_STEP = 2100          # new level index 6 or more


def counter_step(level_index):
    """Growth of the score counter per landed label; gentler on the first five levels."""
    return 2 if level_index < 5 else 5


def target_for(level_index):
    """Stored target when level_index starts, on the path from a fresh install (index 0)."""
    early = min(level_index, 5)
    late = max(level_index - 5, 0)
    return START_TARGET + EARLY_TARGET_STEP * early + LATE_TARGET_STEP * late


def target_gain(level_index):
    """Points the level must add for the carried score to keep pace with the target."""
    if level_index == 0:
        return START_TARGET
    return EARLY_TARGET_STEP if level_index <= 5 else LATE_TARGET_STEP


def is_file_board(level_index):
    """Levels that regular play takes from the file; the rest get a random board."""
    return level_index == 0 or (0 < level_index < 99 and level_index % 10 != 0)


# ---------------------------------------------------------------- board model
# A play board is a list of columns, each a list of colours from the bottom up;
# gravity is removing cells from a column, compaction is dropping empty columns.

def to_columns(board):
    return [[board[r][c] for r in range(ROWS)] for c in range(COLS)]


def groups_of(columns):
    """Every edge-joined same-colour group of two or more, in bottom-left scan order."""
    seen = set()
    found = []
    for r in range(ROWS):
        for c, col in enumerate(columns):
            if r >= len(col) or (c, r) in seen:
                continue
            colour = col[r]
            group = [(c, r)]
            seen.add((c, r))
            i = 0
            while i < len(group):
                gc, gr = group[i]
                i += 1
                for nc, nr in ((gc, gr + 1), (gc, gr - 1), (gc - 1, gr), (gc + 1, gr)):
                    if (0 <= nc < len(columns) and 0 <= nr < len(columns[nc])
                            and (nc, nr) not in seen and columns[nc][nr] == colour):
                        seen.add((nc, nr))
                        group.append((nc, nr))
            if len(group) >= 2:
                found.append(group)
    return found


def pop(columns, group):
    """Removes the group, lets tiles fall and closes empty columns to the left.

    Returns the new columns and whether anything fell or slid (each costs a move time)."""
    doomed = {}
    for c, r in group:
        doomed.setdefault(c, set()).add(r)
    fell = False
    after = []
    for c, col in enumerate(columns):
        gone = doomed.get(c, ())
        kept = [v for r, v in enumerate(col) if r not in gone]
        if gone and any(r > min(gone) for r in range(len(col)) if r not in gone):
            fell = True
        after.append(kept)
    slid = False
    compact = []
    for c, col in enumerate(after):
        if col:
            if any(not after[k] for k in range(c)):
                slid = True
            compact.append(col)
    return compact, fell, slid


# ---------------------------------------------------------------- score counter

class ScoreCounter:
    """The game's running label counter: each landed label credits the counter and
    advances it; the end of a pop loop puts it back to its start value."""

    def __init__(self, step):
        self.step = step
        self.numbers = COUNTER_START
        self.score = 0
        self.now = 0
        self._events = []        # (time, order, kind); kind 0 = label lands, 1 = reset

    def tap(self, size):
        """Pops `size` tiles at the current time; returns the time the pop loop ends."""
        for i in range(size):
            self._events.append((self.now + i * POP_GAP_MS + LABEL_FLIGHT_MS, 0))
        loop_end = self.now + size * POP_GAP_MS
        self._events.append((loop_end, 1))
        return loop_end

    def run_until(self, time):
        """Applies every event up to `time`; a label landing on the reset instant counts first."""
        self._events.sort()
        while self._events and self._events[0][0] <= time:
            _, kind = self._events.pop(0)
            if kind == 0:
                self.score += self.numbers
                self.numbers += self.step
            else:
                self.numbers = COUNTER_START
        self.now = max(self.now, time)

    def last_landing(self):
        return max((t for t, k in self._events if k == 0), default=self.now)

    def settle(self):
        """Lets every label still in the air land."""
        self.run_until(self.last_landing())

    def copy(self):
        twin = ScoreCounter(self.step)
        twin.numbers, twin.score, twin.now = self.numbers, self.score, self.now
        twin._events = list(self._events)
        return twin


def play_greedy(board, level_index, patient=True):
    """A player who always pops the group that scores most right now.

    patient: taps only once every label has landed; otherwise taps as soon as the
    board is ready, so labels of consecutive taps overlap on the counter.
    Returns (moves, tiles_left, level_score)."""
    columns = to_columns(board)
    counter = ScoreCounter(counter_step(level_index))
    moves = 0
    while True:
        groups = groups_of(columns)
        if not groups:
            break

        def value(group):
            trial = counter.copy()
            trial.tap(len(group))
            trial.settle()
            return trial.score

        best = max(groups, key=value)    # max keeps the first of equal groups
        loop_end = counter.tap(len(best))
        columns, fell, slid = pop(columns, best)
        moves += 1
        ready = loop_end + (MOVE_MS if fell else 0) + (MOVE_MS if slid else 0) + READY_MS
        counter.run_until(ready)
        if patient:
            counter.settle()
    counter.settle()
    left = sum(len(col) for col in columns)
    return moves, left, counter.score + leftover_bonus(left)


def leftover_bonus(left):
    """Tiles still standing when no group is left pay only if there are few of them."""
    return LEFTOVER_BONUS * left if left <= LEFTOVER_BONUS_MAX_TILES else 0


# ---------------------------------------------------------------- generation

def game_random_board(rng, passes=18):
    """The game's own random board (uniform colours plus neighbour recolouring passes),
    used only to estimate the score a player makes on the random levels."""
    board = [[rng.randrange(COLOURS) for _ in range(COLS)] for _ in range(ROWS)]
    for _ in range(passes):
        r, c = rng.randrange(ROWS), rng.randrange(COLS)
        for nr, nc in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
            if 0 <= nr < ROWS and 0 <= nc < COLS:
                board[nr][nc] = board[r][c]
    return board


def blob_board(rng, colours, blobs, noise):
    """Grows `blobs` regions from random seeds until they fill the board, colours them
    from a palette of `colours`, then sprinkles `noise` of the cells with any colour."""
    palette = rng.sample(range(COLOURS), colours)
    cells = [(r, c) for r in range(ROWS) for c in range(COLS)]
    owner = {}
    frontier = []
    for region, cell in enumerate(rng.sample(cells, blobs)):
        owner[cell] = region
        frontier.append(cell)
    while frontier:
        i = rng.randrange(len(frontier))
        r, c = frontier[i]
        free = [(nr, nc) for nr, nc in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1))
                if 0 <= nr < ROWS and 0 <= nc < COLS and (nr, nc) not in owner]
        if not free:
            frontier[i] = frontier[-1]
            frontier.pop()
            continue
        cell = rng.choice(free)
        owner[cell] = owner[(r, c)]
        frontier.append(cell)
    region_colour = [rng.choice(palette) for _ in range(blobs)]
    board = [[region_colour[owner[(r, c)]] for c in range(COLS)] for r in range(ROWS)]
    for r, c in cells:
        if rng.random() < noise:
            board[r][c] = rng.randrange(COLOURS) if rng.random() < 0.5 else rng.choice(palette)
    return board


def board_shape(difficulty, rng):
    """Blob parameters for a difficulty in [0, 1]: more colours, more and smaller blobs
    and more stray tiles as it rises."""
    colours = min(COLOURS, 2 + int(difficulty * 3.4 + rng.random() * 0.6))
    blobs = max(2, int(3 + difficulty * 32 + rng.uniform(-2, 2)))
    noise = max(0.0, difficulty * 0.22 + rng.uniform(-0.03, 0.03))
    return colours, blobs, noise


def wanted_score(level_index):
    """Greedy score each level is tuned to: 70 % above the level's target gain at
    first, easing down to 8 % above it on the last boards."""
    t = level_index / (BOARD_COUNT - 1)
    ratio = 1.7 - 0.62 * (1 - (1 - t) ** 1.6)
    return ratio * target_gain(level_index)


def make_board(level_index, rng, candidates):
    """Picks, among candidate boards of the level's nominal difficulty, the one whose
    greedy score is closest to the wanted score without falling below the target gain."""
    nominal = 0.1 + 0.9 * level_index / (BOARD_COUNT - 1)
    want = wanted_score(level_index)
    floor = target_gain(level_index)
    best = None
    for _ in range(candidates):
        difficulty = min(1.0, max(0.0, nominal + rng.uniform(-0.25, 0.35)))
        board = blob_board(rng, *board_shape(difficulty, rng))
        if not groups_of(to_columns(board)):
            continue
        score = play_greedy(board, level_index)[2]
        key = (score < floor, abs(score - want))
        if best is None or key < best[0]:
            best = (key, board)
    return best[1]


def generate(seed, candidates):
    rng = random.Random(seed)
    return [make_board(i, rng, candidates) for i in range(BOARD_COUNT)]


# ---------------------------------------------------------------- file format

def write_file(path, boards):
    """One board per line: compact, yet a designer can still find a level by line."""
    lines = [json.dumps(board, separators=(",", ":")) for board in boards]
    text = '{"map":[\n' + ",\n".join(lines) + "\n]}\n"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def board_errors(board):
    """Reasons a board cannot be played; empty when it is sound."""
    if not isinstance(board, list) or len(board) != ROWS:
        return [f"needs {ROWS} rows"]
    errors = []
    for r, row in enumerate(board):
        if not isinstance(row, list) or len(row) != COLS:
            errors.append(f"row {r} needs {COLS} values")
        elif any(type(v) is not int or not 0 <= v < COLOURS for v in row):
            errors.append(f"row {r} holds a value outside 0..{COLOURS - 1}")
    if not errors and not groups_of(to_columns(board)):
        errors.append("no group of two to start with")
    return errors


def read_file(path):
    """Returns (boards, errors) for a level file."""
    try:
        root = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as failure:
        return None, [f"{path}: unreadable: {failure}"]
    boards = root.get("map") if isinstance(root, dict) else None
    if not isinstance(boards, list):
        return None, [f'{path}: no "map" array']
    errors = [] if len(boards) >= MIN_BOARDS else [
        f"{path}: {len(boards)} boards, the game reads {MIN_BOARDS}"]
    for i, board in enumerate(boards):
        errors += [f"board {i}: {e}" for e in board_errors(board)]
    return boards, errors


# ---------------------------------------------------------------- report

def report(boards, patient, seed):
    """Prints the greedy player's run through every level, with the carried score on
    the path from a fresh install (random levels estimated with the game's generator)."""
    rng = random.Random(seed + 1)
    print("index source colours biggest moves left greedy target_gain margin carried target reached")
    carried = 0
    reached = 0
    for i, board in enumerate(boards):
        source = "file" if is_file_board(i) else "random"
        played = board if source == "file" else game_random_board(rng)
        moves, left, score = play_greedy(played, i, patient)
        colours = len({v for row in played for v in row})
        biggest = max(len(g) for g in groups_of(to_columns(played)))
        carried += score
        ok = carried >= target_for(i)
        reached += ok
        print(f"{i:5d} {source:6s} {colours:7d} {biggest:7d} {moves:5d} {left:4d} {score:6d} {target_gain(i):11d} "
              f"{score - target_gain(i):6d} {carried:7d} {target_for(i):6d} "
              f"{'yes' if ok else 'no'}")
    print(f"carried score reached the target on {reached} of {len(boards)} levels")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT, help="level file to write")
    parser.add_argument("--check", type=Path, nargs="?", const=DEFAULT_OUT, metavar="FILE",
                        help="validate an existing level file instead of generating one")
    parser.add_argument("--seed", type=int, default=SEED)
    parser.add_argument("--candidates", type=int, default=24,
                        help="boards tried per level when tuning")
    parser.add_argument("--fast-player", action="store_true",
                        help="greedy player taps as soon as the board is ready")
    parser.add_argument("--quiet", action="store_true", help="skip the difficulty report")
    args = parser.parse_args(argv)

    if args.check:
        boards, errors = read_file(args.check)
        for error in errors:
            print(error, file=sys.stderr)
        if errors:
            return 1
        print(f"{args.check}: {len(boards)} boards, all playable")
    else:
        boards = generate(args.seed, args.candidates)
        for i, board in enumerate(boards):
            assert not board_errors(board), f"generated board {i} is broken"
        write_file(args.out, boards)
        print(f"wrote {len(boards)} boards to {args.out}")
    if not args.quiet:
        report(boards, not args.fast_player, args.seed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
