#include "model/growth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

#include "environment/environment.h"
#include "model/growthcurve.h"
#include "model/internode.h"
#include "model/lightpass.h"
#include "model/parameters.h"
#include "model/tree.h"
#include "model/treewalk.h"

namespace {

// What the buds of one tree would grow with their current amounts.
struct BudsAhead {
    long long internodes = 0;   // one per whole unit of each valid amount
    float largestAmount = 0.0f;
    // Some bud holds a share of the root's amount, which a higher curve raises.
    bool anyShare = false;
};

BudsAhead budsAhead(Internode* root)
{
    BudsAhead ahead;
    walkPreOrder(root, [&ahead](Internode* node) {
        if (node->removed)
            return false;
        if (node->isBud) {
            const float amount = node->KolicinaResources;
            if (amount > ahead.largestAmount)
                ahead.largestAmount = amount;
            if (amount > 0.0f)
                ahead.anyShare = true;
            if (amount >= 1.0f && amount <= maxBudResources)
                ahead.internodes += static_cast<long long>(amount);
            return false;
        }
        return true;
    });
    return ahead;
}

// A tree shed whole keeps only its removed root.
bool isStanding(const Tree* tree)
{
    return !tree->root->removed;
}

// Whether a light pass can still give the tree anything: only young buds
// gather light, except under the fixed model, which gives every live bud its
// amount. A tree for which this fails is one the status bar says can no
// longer grow (treesWithoutYoungBuds). Worked out from the tree itself: a tree
// just planted has had no light pass yet.
bool hasBudThatCanGrow(const Tree* tree)
{
    const bool fixedAmounts = allocationModel == 0;
    bool found = false;
    walkPreOrder(tree->root, [&](const Internode* node) {
        if (found || node->removed)
            return false;
        if (node->isBud) {
            found = fixedAmounts || isLightBud(node, tree);
            return false;
        }
        return true;
    });
    return found;
}

// Checked before any bud bursts, so that a refusal leaves the trees as they
// were: an iteration that grew nothing would still age them, and a tree whose
// buds are all too old to gather light never grows again. Such a tree is
// given nothing under any curve, so the curve's value at its age refuses
// nothing: when no tree can grow, the iteration runs and the status bar says
// why no curve would help.
GrowthOutcome checkGrowth()
{
    GrowthOutcome outcome;
    bool compiled = false;
    evaluateGrowthCurve(growthCurveExpression, 1.0, compiled);
    if (!compiled) {
        outcome.refusal = GrowthRefusal::CurveInvalid;
        return outcome;
    }
    // The fixed model gives every bud its amount whatever the curve says.
    const bool scalesByCurve = allocationModel != 0;
    for (const Tree* tree : allTrees) {
        if (!hasBudThatCanGrow(tree))
            continue;
        // The age the allocation evaluates the curve at.
        const int age = tree->age + 1;
        const double value = evaluateGrowthCurve(growthCurveExpression, age, compiled);
        if (!std::isfinite(value) || (scalesByCurve && value <= 0.0)) {
            outcome.refusal = std::isfinite(value) ? GrowthRefusal::CurveNotPositive : GrowthRefusal::CurveNotFinite;
            outcome.curveValue = value;
            outcome.curveAge = age;
            return outcome;
        }
    }

    bool rootIsBud = false;
    for (const Tree* tree : allTrees)
        rootIsBud = rootIsBud || tree->root->isBud;
    if (rootIsBud) {
        // A new tree's root bud needs resources before it can burst.
        std::cout << "SS\n" << std::flush;
        lightAndAllocationPass();
    } else if (allocatedGrowthCurve != growthCurveExpression) {
        // The buds' amounts come from the pass that ended the last iteration
        // (or followed a cut or bend); a curve typed since then counts from
        // this click on, on the light that pass measured.
        reallocateResources();
    }

    // The curve's value is positive here at every tree that can grow: every
    // amount is a share of the root's light times it, and a higher curve
    // raises every share that is not 0. A tree in full shade, or whose buds
    // all drew a share of 0 (a side bud keeps its share one draw in five), is
    // given nothing under any curve: its iteration runs as the model says, it
    // ages, and the next pass allocates anew.
    bool higherCurveWouldGrow = false;
    bool anyLight = false;
    for (Tree* tree : allTrees) {
        if (!isStanding(tree))
            continue;
        const BudsAhead ahead = budsAhead(tree->root);
        outcome.requestedInternodes += ahead.internodes;
        outcome.largestBudAmount = std::max(outcome.largestBudAmount, ahead.largestAmount);
        higherCurveWouldGrow = higherCurveWouldGrow || ahead.anyShare;
        anyLight = anyLight || tree->root->resourcesQ > 0.0f;
    }
    if (outcome.largestBudAmount > maxBudResources)
        outcome.refusal = GrowthRefusal::BudOverLimit;
    else if (outcome.requestedInternodes > maxIterationInternodes)
        outcome.refusal = GrowthRefusal::TooManyInternodes;
    else if (outcome.requestedInternodes == 0 && higherCurveWouldGrow)
        outcome.refusal = GrowthRefusal::NothingToGrow;
    else if (outcome.requestedInternodes == 0)
        outcome.empty = !anyLight                ? EmptyIteration::NoLight
                        : allocationModel == 3 ? EmptyIteration::NoShareDrawn
                                               : EmptyIteration::NoShareGiven;
    return outcome;
}

}  // namespace

long long internodesToGrow()
{
    long long total = 0;
    for (Tree* tree : allTrees)
        total += budsAhead(tree->root).internodes;
    return total;
}

GrowthOutcome simulationStep()
{
    return runSimulationIteration();
}

GrowthOutcome runSimulationIteration()
{
    const auto start = std::chrono::steady_clock::now();

    const GrowthOutcome outcome = checkGrowth();
    if (!outcome.grown())
        return outcome;

    Environment::instance->clearShadowQueues();
    for (Tree* tree : allTrees) {
        Internode* root = tree->root;
        // Shedding works on the marks set here, before the burst.
        root->CountAndMarkShedding();
        root->BurstBuds(tree);
        root->UpdateThickness();
        if (elongationFactor != 0.0f)
            ElongateWithThickening(root, elongationFactor);
        root->ShedMarked(tree);
        root->CountAndMarkShedding();
    }
    Environment::instance->applyQueuedShadows();

    int total = 0;
    for (Tree* tree : allTrees) {
        tree->root->CountAndMarkShedding();
        total += tree->root->internodeCount;
    }
    for (Tree* tree : allTrees)
        ++tree->age;

    lightAndAllocationPass();

    const auto elapsed = std::chrono::steady_clock::now() - start;
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    std::cout << "Number of internodes: " << total << " Sim iteration took " << seconds << "s.\n" << std::flush;
    return outcome;
}

void restartWithOneTree()
{
    Environment::instance->reset();
    deleteAllTrees();
    allTrees.push_back(new Tree());
}
