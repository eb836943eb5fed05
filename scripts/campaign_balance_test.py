#!/usr/bin/env python3
"""Unit tests of the campaign balance tool's choosing and checking (no simulator needed)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign_balance as cb  # noqa: E402


def option(rate, cost=0.0, name=""):
    return (rate, cost, name, 0)


class FallingChain(unittest.TestCase):
    def test_cheapest_falling_chain_wins_over_the_greedy_one(self):
        # Taking the cheapest option first (0.40) leaves nothing to fall to.
        options = [[option(0.40, 0.0, "a"), option(0.60, 1.0, "b")],
                   [option(0.50, 0.0, "c")]]
        chain, total = cb.falling_chain(options, [(0.0, 1.0)] * 2, 0.01)
        self.assertEqual([o[2] for o in chain], ["b", "c"])
        self.assertEqual(total, 1.0)
        options = [[option(0.60, 0.0, "a"), option(0.55, 0.0, "b")],
                   [option(0.56, 0.0, "c"), option(0.30, 5.0, "d")]]
        chain, total = cb.falling_chain(options, [(0.0, 1.0)] * 2, 0.01)
        self.assertEqual(([o[2] for o in chain], total), (["a", "c"], 0.0))

    def test_step_and_bounds_are_strict(self):
        options = [[option(0.50)], [option(0.49)]]
        self.assertIsNone(cb.falling_chain(options, [(0.0, 1.0)] * 2, 0.02)[0])
        self.assertIsNotNone(cb.falling_chain(options, [(0.0, 1.0)] * 2, 0.01)[0])
        self.assertEqual(cb.falling_chain(options, [(0.0, 1.0), (0.49, 1.0)], 0.0), (None, 1))
        self.assertEqual(cb.falling_chain(options, [(0.0, 0.50), (0.0, 1.0)], 0.0), (None, 0))

    def test_reports_the_first_position_no_chain_reaches(self):
        options = [[option(0.5)], [option(0.4)], [option(0.45)], [option(0.1)]]
        self.assertEqual(cb.falling_chain(options, [(0.0, 1.0)] * 4, 0.0), (None, 2))


def row(level, tier, rate, secret=False):
    return {"level": level, "tier": tier, "isSecret": secret, "winRate": rate}


class CurveCheck(unittest.TestCase):
    def falling(self):
        return [row(1, "Easy", 0.6), row(1, "Normal", 0.5), row(1, "Hard", 0.4),
                row(61, "Easy", 0.3, True),
                row(2, "Easy", 0.59), row(2, "Normal", 0.49), row(2, "Hard", 0.39),
                row(62, "Easy", 0.2, True)]

    def test_a_falling_curve_passes(self):
        self.assertEqual(cb.curve_problems(self.falling()), [])

    def test_every_break_is_named(self):
        cases = [
            ("tier order", 1, 0.65, "level 1: Normal 0.6500 is not below Easy"),
            ("level order", 6, 0.45, "Hard: level 2 0.4500 is not below level 1"),
            ("equal is not below", 4, 0.60, "Easy: level 2 0.6000 is not below level 1"),
            ("secret order", 7, 0.35, "secret level 62 0.3500 is not below secret level 61"),
        ]
        for what, index, rate, problem in cases:
            rows = self.falling()
            rows[index]["winRate"] = rate
            problems = cb.curve_problems(rows)
            self.assertTrue(any(problem in p for p in problems), (what, problems))

    def test_a_missing_tier_is_named(self):
        rows = [r for r in self.falling() if not (r["level"] == 2 and r["tier"] == "Normal")]
        self.assertIn("level 2: tiers", cb.curve_problems(rows)[0])


class Interval(unittest.TestCase):
    def test_wilson_interval(self):
        low, high = cb.wilson(500, 1000)
        self.assertAlmostEqual(low, 0.4691, places=4)
        self.assertAlmostEqual(high, 0.5309, places=4)
        low, high = cb.wilson(0, 2000)
        self.assertEqual(low, 0.0)
        self.assertAlmostEqual(high, 0.00192, places=5)


class Plan(unittest.TestCase):
    def test_plan_gives_every_level_three_tiers_and_sane_requirements(self):
        slots = cb.plan_slots()
        ordinary = [s for s in slots if not s["secret"]]
        self.assertEqual(len(ordinary), 3 * cb.ORDINARY_LEVELS)
        self.assertEqual(len([s for s in slots if s["secret"]]), len(cb.SECRET_LEVELS))
        for s in ordinary:
            self.assertIn(s["mode"], range(12))
            for target in s["targets"]:
                self.assertGreater(target, 0)
        # each tier's target curve falls, and the tiers stay apart
        for level in range(1, cb.ORDINARY_LEVELS + 1):
            rates = [cb.on_curve(cb.TARGET_CURVE[t], level) for t in cb.TIERS]
            self.assertGreater(rates[0], rates[1])
            self.assertGreater(rates[1], rates[2])


if __name__ == "__main__":
    unittest.main()
