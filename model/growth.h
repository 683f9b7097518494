#pragma once
// The simulation driver and the structural half of one growth iteration: bud
// burst, pipe-model thickness, elongation and shedding. The resource half is
// the light and resource pass, which the iteration runs at its end.

struct Internode;
struct Tree;

// Amounts above this are treated like negative, NaN or infinite ones: each
// unit grows one internode, so a larger amount can only come from a runaway
// growth curve and would grow an unbounded shoot in one iteration.
constexpr float maxBudResources = 10000.0f;

// How many buds sanitizeBudResources reset for holding more than
// maxBudResources since the current or last iteration began, so that the user
// can be told why a runaway growth curve grew nothing.
extern int budsOverResourceLimit;

// The most internodes one iteration may add over all trees. The time of an
// iteration grows with what it adds times the size of the tree, so a curve
// asking for more would hold the program for many minutes.
constexpr long long maxIterationInternodes = 1000000;

enum class GrowthRefusal {
    None,
    CurveInvalid,       // the growth curve does not compile
    TooManyInternodes,  // the buds would grow more than maxIterationInternodes
};

struct GrowthOutcome {
    GrowthRefusal refusal = GrowthRefusal::None;
    // The internodes the buds' amounts asked for, one per whole unit.
    long long requestedInternodes = 0;

    bool grown() const { return refusal == GrowthRefusal::None; }
};

// Runs one growth iteration.
GrowthOutcome simulationStep();

// One iteration over every tree of allTrees; prints the internode count and
// the elapsed seconds to standard output. A refused iteration changes nothing:
// no bud bursts, no tree ages and nothing is printed.
GrowthOutcome runSimulationIteration();

// Resets the environment and replaces every tree by one new tree.
void restartWithOneTree();

// Turns a bud into an internode with two new buds and hands them the bud's
// resources less one unit. Draws three random values.
void GrowShoot(Internode* bud, Tree* tree);

// Moves the subtree's positions by how much each internode thickened in the
// last thickness pass, times `factor`. Directions are left as they are.
void ElongateWithThickening(Internode* node, float factor);

// Resets a bud's resource amount to 0, with a message on the debug stream,
// when it is negative, NaN, infinite or above maxBudResources. Returns whether
// the amount was valid.
bool sanitizeBudResources(Internode* bud);
