#!/usr/bin/python3
"""Writes differential.txt: random expressions of the Pixtrel expression language with values
computed independently here, in numpy.longdouble (80-bit extended on x86-64).

Each expression is built as a tree and evaluated on the tree, then printed as text with the
parentheses the language's precedence rules need (all operators left-associative, "^" too; a
leading sign applies to the rest of its group as if the group began with 0). Lines read
"EXPECTED<TAB>TEXT", where EXPECTED is the shortest round-trip decimal of the value or ERROR
for an invalid operation (a NaN from operands that are not NaN).

Run: /usr/bin/python3 make_differential.py  (deterministic: fixed seed)
"""
import random
import numpy as np

LD = np.longdouble
EPS = LD("1e-16")
LEVEL = {"|": 1, "&": 1, "=": 2, "#": 2, ">": 2, "<": 2, "+": 3, "-": 3, "/": 4, "*": 4, "%": 4, "^": 5}
OPS = list(LEVEL)
OP_WEIGHTS = [1, 1, 1, 1, 1, 1, 4, 4, 3, 4, 2, 2]


class Invalid(Exception):
    pass


def checked(result, *operands):
    if np.isnan(result) and not any(np.isnan(o) for o in operands):
        raise Invalid()
    return result


def same_value(a, b):
    if a == b:
        return True
    return abs(a - b) <= max(EPS, EPS * min(abs(a), abs(b)))


def int_power(base, n):
    reciprocal = n < 0
    n = abs(n)
    result = LD(1)
    while n:
        if n & 1:
            result = result * base
        n >>= 1
        if n:
            base = base * base
    return LD(1) / result if reciprocal else result


def power(a, b):
    if b == 0:
        return LD(1)
    if a == 0 and b > 0:
        return LD(0)
    if b == np.trunc(b) and abs(b) <= 2147483647:
        return int_power(a, int(b))
    return np.exp(b * np.log(a))


def apply(op, a, b):
    truth = lambda c: LD(1) if c else LD(0)
    if op == "+": return a + b
    if op == "-": return a - b
    if op == "*": return a * b
    if op == "/": return a / b
    if op == "%":
        q = checked(a / b, a, b)
        return (q - np.trunc(q)) * b
    if op == "^": return power(a, b)
    if op == "=": return truth(same_value(a, b))
    if op == "#": return truth(not same_value(a, b))
    if op == "<": return truth(a < b and not same_value(a, b))
    if op == ">": return truth(a > b and not same_value(a, b))
    if op == "&": return truth(a != 0 and b != 0)
    if op == "|": return truth(a != 0 or b != 0)
    raise ValueError(op)


class Num:
    def __init__(self, text, value):
        self.text, self.value = text, value

    def evaluate(self):
        return self.value

    def level(self):
        return 9

    def show(self, at_start, rng):
        # A negative literal at the start of a group would read as a sign over what follows.
        return "(" + self.text + ")" if at_start and self.text.startswith("-") else self.text


class Bin:
    def __init__(self, op, left, right):
        self.op, self.left, self.right = op, left, right

    def evaluate(self):
        a, b = self.left.evaluate(), self.right.evaluate()
        return checked(apply(self.op, a, b), a, b)

    def level(self):
        return LEVEL[self.op]

    def show(self, at_start, rng):
        p = self.level()
        left = group(self.left, rng) if self.left.level() < p else self.left.show(at_start, rng)
        right = group(self.right, rng) if self.right.level() <= p else self.right.show(False, rng)
        before = " " if rng.random() < 0.2 else ""
        after = " " if rng.random() < 0.2 and not right.startswith("-") else ""
        return left + before + self.op + after + right


class Sign:
    """A leading sign: 0 - X (or 0 + X), written at the start of a group."""

    def __init__(self, op, operand):
        self.op, self.operand = op, operand

    def evaluate(self):
        b = self.operand.evaluate()
        return checked(apply(self.op, LD(0), b), b)

    def level(self):
        return 3

    def show(self, at_start, rng):
        if not at_start:
            return group(self, rng)
        inner = group(self.operand, rng) if self.operand.level() <= 3 else self.operand.show(False, rng)
        return self.op + inner


def group(node, rng):
    return "(" + node.show(True, rng) + ")"


def literal(rng):
    kind = rng.randrange(9)
    if kind <= 2:
        n = rng.randrange(0, 21)
        return Num(str(n), LD(n))
    if kind == 3:
        whole, frac = rng.randrange(0, 100), rng.randrange(1, 1000)
        return Num(f"{whole}.{frac}", LD(f"{whole}.{frac}"))
    if kind == 4:
        whole, frac = rng.randrange(0, 10), rng.randrange(1, 100)
        return Num(f"{whole},{frac}", LD(f"{whole}.{frac}"))  # a comma is a decimal point
    if kind == 5:
        frac = rng.randrange(1, 100)
        return Num(f".{frac}", LD(f"0.{frac}"))
    if kind == 6:
        mant, exp = rng.randrange(1, 10), rng.choice([-20, -3, -1, 2, 5, 12])
        letter = rng.choice("eE")
        return Num(f"{mant}{letter}{exp}", LD(f"{mant}e{exp}"))
    if kind == 7:
        n = rng.randrange(1, 1 << 32)
        signed = n - (1 << 32) if n >= 1 << 31 else n
        return Num("$%X" % n, LD(signed))
    n = rng.randrange(1, 50)
    return Num(f"-{n}", LD(-n))


def tree(rng, depth, root=False):
    if depth == 0 or (not root and rng.random() < 0.25):
        return literal(rng)
    if rng.random() < 0.08:
        return Sign(rng.choice("+-"), tree(rng, depth - 1))
    op = rng.choices(OPS, OP_WEIGHTS)[0]
    left, right = tree(rng, depth - 1), tree(rng, depth - 1)
    if op == "^":
        # Keep exponents small so that most powers stay finite; some are non-integral.
        right = literal(rng) if rng.random() < 0.7 else Num(str(rng.randrange(0, 6)), None)
        if right.value is None:
            right.value = LD(int(right.text))
    return Bin(op, left, right)


def format_value(v):
    if np.isinf(v):
        return "inf" if v > 0 else "-inf"
    return np.format_float_scientific(v, unique=True)


def main():
    rng = random.Random(20261213)
    lines = []
    with np.errstate(all="ignore"):
        while len(lines) < 2000:
            node = tree(rng, rng.randrange(1, 5), root=True)
            text = node.show(True, rng)
            try:
                expected = format_value(node.evaluate())
            except Invalid:
                expected = "ERROR"
            lines.append(expected + "\t" + text)
    with open("differential.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
