#pragma once

// What the uncertainty analysis tells about one figure (a hazard's TCR or the grand total).
struct UncertaintyStats
{
    double point = 0.0; // at the point values: the run's figure
    double mean = 0.0;
    double sem = 0.0; // standard error of the mean
    double p05 = 0.0;
    double p50 = 0.0;
    double p95 = 0.0;
    double pExceedsAspl = 0.0; // share of the samples above the ASPL
};
