#!/usr/bin/env python3
"""Checks the level generator's scoring model, board moves and file validation."""

import json
import tempfile
import unittest
from pathlib import Path

import make_levels as ml


def no_group_board():
    """Neighbours always differ: across a row by 1, up a column by 2 (mod 5)."""
    return [[(2 * r + c) % 5 for c in range(10)] for r in range(10)]


def counter_total(step, *taps):
    """Score of patient taps of the given sizes, every label landing before the next tap."""
    counter = ml.ScoreCounter(step)
    for size in taps:
        counter.tap(size)
        counter.settle()
    return counter.score


class ScoreCounterTest(unittest.TestCase):
    def test_groups_up_to_22_tiles_follow_the_running_counter(self):
        cases = [  # step, group size, score
            (5, 2, 15), (2, 2, 12), (5, 5, 75), (5, 10, 275), (5, 22, 5 * 22 + 5 * 231)]
        for step, size, score in cases:
            with self.subTest(step=step, size=size):
                self.assertEqual(counter_total(step, size), score)

    def test_first_label_of_a_23_group_lands_before_the_reset(self):
        # label 0 lands at 1.000 s, the pop loop ends at 1.035 s: it is paid by the
        # counter as the previous tap left it, the other 22 start again from 5
        rest = 22 * 5 + 5 * 21 * 22 // 2
        self.assertEqual(counter_total(5, 23), 5 + rest)
        self.assertEqual(counter_total(5, 2, 23), 15 + 15 + rest)

    def test_labels_still_flying_carry_the_counter_into_the_next_tap(self):
        counter = ml.ScoreCounter(5)
        counter.tap(10)             # labels land 1.000 s .. 1.405 s
        counter.run_until(600)      # next tap at 0.6 s, its pop loop ends at 1.05 s
        counter.tap(10)
        counter.settle()
        # first tap: 5, 10 before the reset, then 5..40; second tap: 45..90
        self.assertEqual(counter.score, 5 + 10 + 180 + 675)


class LevelEndTest(unittest.TestCase):
    def test_leftover_bonus_pays_only_for_one_to_seven_tiles(self):
        for left, bonus in [(0, 0), (1, 20), (7, 140), (8, 0), (100, 0)]:
            with self.subTest(left=left):
                self.assertEqual(ml.leftover_bonus(left), bonus)

    def test_board_without_groups_ends_at_once(self):
        self.assertEqual(ml.play_greedy(no_group_board(), 7), (0, 100, 0))

    def test_single_colour_board_clears_in_one_move(self):
        board = [[3] * 10 for _ in range(10)]
        moves, left, score = ml.play_greedy(board, 7)
        self.assertEqual((moves, left), (1, 0))
        self.assertGreater(score, 0)

    def test_targets_rise_2000_up_to_index_5_then_2100(self):
        for index, target in [(0, 2000), (4, 10000), (5, 12000), (6, 14100), (98, 207300)]:
            with self.subTest(index=index):
                self.assertEqual(ml.target_for(index), target)


class BoardMoveTest(unittest.TestCase):
    def test_popped_columns_close_up_to_the_left(self):
        columns = ml.to_columns(no_group_board())
        after, fell, slid = ml.pop(columns, [(3, r) for r in range(10)] + [(5, r) for r in range(10)])
        self.assertEqual(after, [columns[c] for c in (0, 1, 2, 4, 6, 7, 8, 9)])
        self.assertEqual((fell, slid), (False, True))

    def test_tiles_fall_by_the_tiles_popped_below_them_in_their_column(self):
        columns = ml.to_columns(no_group_board())
        after, fell, slid = ml.pop(columns, [(0, 0), (0, 1), (1, 0)])   # an L over two columns
        self.assertEqual(after[0], columns[0][2:])
        self.assertEqual(after[1], columns[1][1:])
        self.assertEqual((fell, slid), (True, False))

    def test_emptying_the_right_edge_moves_nothing(self):
        columns = ml.to_columns(no_group_board())
        after, _, slid = ml.pop(columns, [(9, r) for r in range(10)])
        self.assertEqual((len(after), slid), (9, False))


class LevelFileTest(unittest.TestCase):
    def write(self, root):
        path = Path(self.tmp.name) / "puzzle.json"
        path.write_text(json.dumps(root), encoding="utf-8")
        return path

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.good = [[3] * 10 for _ in range(10)]

    def tearDown(self):
        self.tmp.cleanup()

    def test_bad_boards_are_named_and_fail_the_check(self):
        bad_value = [row[:] for row in self.good]
        bad_value[4][2] = 5
        cases = {
            "no group": no_group_board(),
            "outside 0..4": bad_value,
            "needs 10 rows": self.good[:9],
            "row 0 needs 10 values": [self.good[0][:9]] + self.good[1:],
            "outside 0..4 ": [[True] * 10] + self.good[1:],
        }
        for reason, board in cases.items():
            with self.subTest(reason=reason):
                path = self.write({"map": [self.good] * 98 + [board]})
                _, errors = ml.read_file(path)
                self.assertEqual(len(errors), 1)
                self.assertIn("board 98", errors[0])
                self.assertIn(reason.strip(), errors[0])
                self.assertEqual(ml.main(["--check", str(path), "--quiet"]), 1)

    def test_too_few_boards_or_no_map_fail(self):
        for root in ({"map": [self.good] * 98}, {"boards": []}, [1, 2]):
            with self.subTest(root=str(root)[:20]):
                self.assertEqual(ml.main(["--check", str(self.write(root)), "--quiet"]), 1)

    def test_generated_file_is_reproducible_and_passes_the_check(self):
        out = Path(self.tmp.name) / "out.json"
        ml.main(["--out", str(out), "--candidates", "1", "--quiet"])
        first = out.read_text(encoding="utf-8")
        ml.main(["--out", str(out), "--candidates", "1", "--quiet"])
        self.assertEqual(out.read_text(encoding="utf-8"), first)
        self.assertEqual(first.count("\n"), ml.BOARD_COUNT + 2)   # one board per line
        self.assertEqual(ml.main(["--check", str(out), "--quiet"]), 0)

    def test_committed_level_file_passes_the_check(self):
        self.assertEqual(ml.main(["--check", str(ml.DEFAULT_OUT), "--quiet"]), 0)


if __name__ == "__main__":
    unittest.main()
