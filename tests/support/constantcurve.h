#pragma once
// Finds a constant growth curve under which the buds of allTrees ask for a
// given number of new internodes, for tests and benchmarks of the
// per-iteration limit. Model only.

#include <string>

// Searches constant curves, allocating anew on the light of the last pass for
// each, until the buds ask for between `low` and `high` internodes
// (internodesToGrow). Leaves growthCurveExpression at that curve, with the
// buds allocated under it, and returns its text; with none found, returns an
// empty text and leaves the last curve tried. The light-priority model draws
// at random on every allocation, so a curve may be tried more than once.
std::string allocateUnderConstantCurveAskingFor(long long low, long long high);
