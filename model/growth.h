#pragma once
// The simulation driver and the structural half of one growth iteration: bud
// burst, pipe-model thickness, elongation and shedding. The resource half is
// the light and resource pass, which the iteration runs at its end.

struct Internode;
struct Tree;

// One bud takes at most this many units of resource in an iteration: each
// unit grows one internode, so a larger amount can only come from a runaway
// growth curve and would grow an unbounded shoot.
constexpr float maxBudResources = 10000.0f;

// The most internodes one iteration may add over all trees. An iteration runs
// on the window's thread and cannot be interrupted, and its time grows with
// what it adds times the size of the tree: this keeps one click to seconds on
// trees of up to about 100,000 internodes.
constexpr long long maxIterationInternodes = 150000;

// Why an iteration was refused, leaving the trees as they were. Each is a
// growth curve that can grow no sound tree: growing under it would age the
// trees without new buds, and only the buds of a tree's last three iterations
// gather light. Its value is checked only at the trees that can still grow:
// one that can no longer grow (see treesWithoutYoungBuds) is given nothing
// under any curve.
enum class GrowthRefusal {
    None,
    CurveInvalid,       // the growth curve does not compile
    CurveNotFinite,     // its value at the next age of a tree that can grow is infinite or NaN
    CurveNotPositive,   // its value there is 0 or below (under a model that scales by it)
    BudOverLimit,       // a bud would get more than maxBudResources
    TooManyInternodes,  // the buds would grow more than maxIterationInternodes
    NothingToGrow,      // buds were given shares, but none enough for an internode
};

// Why an iteration that ran added no internode. No curve would have helped:
// no bud had a share to scale. The trees aged, and the next light pass
// allocates anew.
enum class EmptyIteration {
    None,          // something grew, or the iteration was refused
    NoShareDrawn,  // the light-priority model's draw gave no lit bud a share
    NoShareGiven,  // another allocation model gave no lit bud a share
    NoLight,       // no young bud of any tree gathered light
};

struct GrowthOutcome {
    GrowthRefusal refusal = GrowthRefusal::None;
    // The internodes the buds' amounts asked for, one per whole unit.
    long long requestedInternodes = 0;
    // CurveNotFinite, CurveNotPositive: the value, and the age it was evaluated at.
    double curveValue = 0.0;
    int curveAge = 0;
    // BudOverLimit: the largest amount a bud would get.
    float largestBudAmount = 0.0f;
    EmptyIteration empty = EmptyIteration::None;

    bool grown() const { return refusal == GrowthRefusal::None; }
};

// The internodes the buds' current amounts would grow: one per whole unit of
// each valid amount (amounts over maxBudResources count none).
long long internodesToGrow();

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
// when it is negative, NaN, infinite or above maxBudResources (an iteration
// refuses such a curve before any bud bursts; this guards the walks on their
// own). Returns whether the amount was valid.
bool sanitizeBudResources(Internode* bud);
