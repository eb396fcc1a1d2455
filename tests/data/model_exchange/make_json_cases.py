#!/usr/bin/python3
"""Makes small crafted model exchange files that a damaged or hostile file may look like, and
seed files for the fuzzing corpus. Plain Python, no modules beyond the standard library:
    python3 tests/data/model_exchange/make_json_cases.py [SEED_DIR]
writes tests/data/model_exchange/hostile/ (the tests read the committed files) and, given
SEED_DIR, sound and nearly sound .json files there for the fuzzer to start from.
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "hostile")


def row(name, **extra):
    fields = {"name": name, "title": name, "analyst": "A. Analyst", "approvedBy": "B. Approver",
              "aspl": 0.0025, "units": "Train Mile", "costUnits": "Dollars",
              "description": "", "notes": "", "referenceDocuments": ""}
    fields.update(extra)
    return fields


def event(name, p, yes=None, no=None):
    return {"kind": "event", "name": name, "yesProbability": p, "yes": yes, "no": no}


def accident(number, name, n=1, cost=185000, probability=0):
    return {"kind": "accident", "number": number, "name": name, "probability": probability,
            "interaction": n, "cost": cost}


def hazard(name, tree, owner=None, mode="manual", rate=1.6e-07, duration=1.5):
    return {"owner": owner, "name": name, "title": name, "rate": rate, "duration": duration,
            "mode": mode, "tree": tree}


def model(hazards, parts=()):
    return {"formatVersion": 1, "system": row("S"), "parts": list(parts), "hazards": hazards}


def part(kind, name, parent=None):
    fields = {"type": kind, "parent": parent}
    fields.update(row(name, aspl=0))
    return fields


def text(value):
    return json.dumps(value, indent=2, ensure_ascii=False).encode("utf-8")


def compact(value):
    """Deep files without indentation, which would grow with the square of the depth."""
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False).encode("utf-8")


def chain_tree(depth):
    """An event tree of depth events one below the other, an accident at the bottom."""
    node = accident(1, "A")
    for level in range(depth):
        node = event("E%d" % level, 0.5, yes=node)
    return node


def chain_parts(depth):
    return [part("subsystem" if i == 0 else "function", "P%d" % i, None if i == 0 else i - 1)
            for i in range(depth)]


def seeds():
    """Sound files of every shape the format has, and a few near misses."""
    small = model([hazard("H", event("E", 0.25, yes=accident(1, "A"), no=None))])
    standard = model([hazard("Std", {"kind": "event", "name": "Root",
                                     "yes": [accident(1, "A1", probability=0.1),
                                             accident(2, "A2", probability=0.2)]},
                             mode="standard")])
    parts = model([hazard("H1", None, owner=1), hazard("H2", chain_tree(3), owner=0)],
                  parts=[part("subsystem", "Sub"), part("function", "Fn", 0)])
    escapes = model([hazard("T\u00e9st \"q\" \\ \t\n\u2028 \U0001F600",
                            event("\u00fc", 0, no=accident(1, "a\u0000b", n=0, cost=3.4e38)))])
    return {
        "small.json": text(small),
        "standard.json": text(standard),
        "parts.json": text(parts),
        "escapes.json": text(escapes),
        "numbers.json": text(model([hazard("N", event("E", 1e-300, yes=accident(1, "A")),
                                           rate=0, duration=1e308)])),
        "compact.json": compact(small),
        "deep_tree.json": text(model([hazard("D", chain_tree(40))])),
        "deep_parts.json": text(model([hazard("H", None, owner=29)], parts=chain_parts(30))),
        "bom.json": b"\xef\xbb\xbf" + text(small),
        "nested_arrays.json": b"[" * 200 + b"]" * 200,
    }


def spoil(data, old, new):
    assert old in data
    return data.replace(old, new, 1)


def hostile():
    """name -> bytes: each a file the reader once mishandled or that sits at a limit."""
    small = text(model([hazard("H", event("E", 0.25, yes=accident(1, "A")))]))
    name = b'"name": "H"'
    rate = b'"rate": 1.6e-07'
    return {
        "empty.json": b"",
        "only_null.json": b"null",
        "deep_arrays.json": b"[" * 5000 + b"]" * 5000,
        "deep_unclosed.json": b'[{"x":' * 3000,
        "nul_in_name.json": spoil(small, name, b'"name": "H\\u0000"'),
        "lone_surrogate.json": spoil(small, name, b'"name": "H\\ud800"'),
        "reversed_surrogates.json": spoil(small, name, b'"name": "\\udc00\\ud800"'),
        "overlong_utf8.json": spoil(small, name, b'"name": "\xc0\xaf"'),
        "raw_control.json": spoil(small, name, b'"name": "H\x01"'),
        "huge_exponent.json": spoil(small, rate, b'"rate": 1e99999999999999999999'),
        "long_number.json": spoil(small, rate, b'"rate": 0.' + b"0" * 20000 + b"1"),
        "whole_number_overflow.json": spoil(small, b'"number": 1', b'"number": 99999999999999999999'),
        "repeated_keys.json": b'{"formatVersion": 1, ' + b'"x": 1, ' * 5000 +
                              b'"system": {"name": "S", "aspl": 1}, "parts": [], "hazards": []}',
        "parts_at_limit.json": compact(model([], parts=chain_parts(100))),
        "parts_too_deep.json": compact(model([], parts=chain_parts(101))),
        "tree_at_limit.json": compact(model([hazard("D", chain_tree(499))])),
        "standard_sum_above_one.json": text(model([hazard(
            "Std", {"kind": "event", "name": "Root",
                    "yes": [accident(1, "A1", probability=0.7),
                            accident(2, "A2", probability=0.6)]}, mode="standard")])),
    }


def write(directory, files):
    os.makedirs(directory, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    write(OUT, hostile())
    if len(sys.argv) > 1:
        write(sys.argv[1], seeds())


if __name__ == "__main__":
    main()
