#!/usr/bin/env python3
"""numpy_uncertainty.py DB SAMPLES: what a scripted analysis of a model would do, vectorised
with numpy, for bench_uncertainty to compare with `quillon uncertainty`: read every live hazard,
event tree and distribution of the file (one system, as the bench writes it), draw SAMPLES values
of every input with a distribution, multiply out each accident's path, N, S, HR and D, and
report the mean, standard error and 5th / 50th / 95th percentiles of each hazard's TCR and of
the grand total. Hand-built trees only, as the bench generates them."""
import json
import sqlite3
import sys

import numpy as np

Z95 = 1.6448536269514722


def draw(rng, kinds, p, size):
    """Samples (size x len(kinds)) of the distributions, one column per input."""
    out = np.empty((size, len(kinds)))
    for kind in set(kinds):
        cols = np.array([i for i, k in enumerate(kinds) if k == kind])
        a, b, c = p[cols, 0], p[cols, 1], p[cols, 2]
        shape = (size, len(cols))
        if kind == "lognormal":
            sigma = np.log(b) / Z95
            out[:, cols] = rng.lognormal(np.log(a) - sigma * sigma / 2, sigma, shape)
        elif kind == "uniform":
            out[:, cols] = rng.uniform(a, b, shape)
        elif kind == "triangular":
            out[:, cols] = rng.triangular(a, b, c, shape)
        elif kind == "normal":
            out[:, cols] = np.maximum(rng.normal(a, b, shape), 0.0)
        elif kind == "beta":
            out[:, cols] = rng.beta(a, b, shape)
    return out


def main():
    db = sqlite3.connect(sys.argv[1])
    samples = int(sys.argv[2])
    hazards = db.execute("SELECT Haz_ID, Haz_Rate, Haz_Duration FROM Hazard "
                         "WHERE DeleteFlag = 0 ORDER BY Haz_ID").fetchall()
    nodes = db.execute("SELECT Event_ID, Haz_ID, Event_YesProbability, Event_ParentID, "
                       "Event_Type, Accident_Number, Fatility, Event_ParentAction FROM Event "
                       "WHERE DeleteFlag = 0 ORDER BY Event_ID").fetchall()
    spread = db.execute("SELECT Item_ID, Unc_Field, Unc_Distribution, Unc_Param1, Unc_Param2, "
                        "Unc_Param3 FROM Uncertainty").fetchall()

    # Inputs: one column per number; point values first.
    column, points = {}, []

    def add(key, value):
        column[key] = len(points)
        points.append(value)

    hazard_index = {h[0]: j for j, h in enumerate(hazards)}
    for h in hazards:
        add(("rate", h[0]), h[1])
        add(("duration", h[0]), h[2])
    by_id = {n[0]: n for n in nodes}
    accidents = []
    for n in nodes:
        if n[4] == 0:
            add(("yesProbability", n[0]), n[2])
        else:
            add(("interaction", n[0]), n[5])
            add(("cost", n[0]), n[6])
            accidents.append(n)
    depth = 1
    paths, counted = [], []
    for a in sorted(accidents, key=lambda n: hazard_index.get(n[1], -1)):
        steps, parent, branch = [], a[3], a[7]
        while parent and parent in by_id:
            steps.append((column[("yesProbability", parent)], branch == 1))
            parent, branch = by_id[parent][3], by_id[parent][7]
        if parent or a[1] not in hazard_index:
            continue  # below a deleted node or hazard: not counted
        counted.append(a)
        paths.append(steps)
        depth = max(depth, len(steps))
    accidents = counted
    one = len(points)
    points.append(1.0)  # pads shorter paths
    step_col = np.full((len(accidents), depth), one)
    step_yes = np.ones((len(accidents), depth), dtype=bool)
    for i, steps in enumerate(paths):
        for d, (c, yes) in enumerate(steps):
            step_col[i, d], step_yes[i, d] = c, yes
    acc_hazard = np.array([hazard_index[a[1]] for a in accidents])
    n_col = np.array([column[("interaction", a[0])] for a in accidents])
    s_col = np.array([column[("cost", a[0])] for a in accidents])
    rate_col = np.array([column[("rate", h[0])] for h in hazards])
    dur_col = np.array([column[("duration", h[0])] for h in hazards])
    starts = np.searchsorted(acc_hazard, np.arange(len(hazards)))

    uncertain = [(column[(f, i)], k, (p1, p2, p3)) for i, f, k, p1, p2, p3 in spread
                 if (f, i) in column]
    u_cols = np.array([u[0] for u in uncertain], dtype=int)
    u_kinds = [u[1] for u in uncertain]
    u_p = np.array([u[2] for u in uncertain]).reshape(-1, 3)

    rng = np.random.default_rng(1)
    tcr = np.zeros((samples, len(hazards)))
    chunk = 64
    base = np.array(points)
    for start in range(0, samples, chunk):
        size = min(chunk, samples - start)
        values = np.tile(base, (size, 1))
        values[:, u_cols] = draw(rng, u_kinds, u_p, size)
        p = values[:, step_col]
        c = np.where(step_yes, p, 1.0 - p).prod(axis=2)
        exposure = values[:, rate_col] * values[:, dur_col]
        risk = values[:, s_col] * (values[:, n_col] * exposure[:, acc_hazard]) * c
        tcr[start:start + size] = np.add.reduceat(risk, starts, axis=1)
    total = tcr.sum(axis=1)

    def stats(x):
        p05, p50, p95 = np.percentile(x, [5, 50, 95], axis=0)
        return {"mean": np.mean(x, axis=0).tolist(), "sem": (np.std(x, axis=0, ddof=1) /
                np.sqrt(len(x))).tolist(), "p05": p05.tolist(), "p50": p50.tolist(),
                "p95": p95.tolist()}

    json.dump({"samples": samples, "total": stats(total), "hazards": stats(tcr)}, sys.stdout)


if __name__ == "__main__":
    main()
