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
    bool anyNaN = false;  // the allocation failed (model 3 with every bud gated off)
};

BudsAhead budsAhead(Internode* root)
{
    BudsAhead ahead;
    walkPreOrder(root, [&ahead](Internode* node) {
        if (node->removed)
            return false;
        if (node->isBud) {
            const float amount = node->KolicinaResources;
            if (std::isnan(amount))
                ahead.anyNaN = true;
            else if (amount > ahead.largestAmount)
                ahead.largestAmount = amount;
            if (amount >= 1.0f && amount <= maxBudResources)
                ahead.internodes += static_cast<long long>(amount);
            return false;
        }
        return true;
    });
    return ahead;
}

bool canGrow(const Tree* tree)
{
    return !tree->root->removed;
}

// Checked before any bud bursts, so that a refusal leaves the trees as they
// were: an iteration that grew nothing would still age them, and a tree whose
// buds are all too old to gather light never grows again.
GrowthOutcome checkGrowth()
{
    GrowthOutcome outcome;
    bool compiled = false;
    evaluateGrowthCurve(growthCurveExpression, 1.0, compiled);
    if (!compiled) {
        outcome.refusal = GrowthRefusal::CurveInvalid;
        return outcome;
    }
    for (const Tree* tree : allTrees) {
        if (!canGrow(tree))
            continue;
        // The age the allocation evaluates the curve at.
        const int age = tree->age + 1;
        const double value = evaluateGrowthCurve(growthCurveExpression, age, compiled);
        if (!std::isfinite(value)) {
            outcome.refusal = GrowthRefusal::CurveNotFinite;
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

    bool higherCurveWouldGrow = false;
    for (Tree* tree : allTrees) {
        if (!canGrow(tree))
            continue;
        const BudsAhead ahead = budsAhead(tree->root);
        outcome.requestedInternodes += ahead.internodes;
        outcome.largestBudAmount = std::max(outcome.largestBudAmount, ahead.largestAmount);
        // A tree whose young buds gather light grows under a high enough curve;
        // one in full shade, or whose allocation failed, does not.
        higherCurveWouldGrow = higherCurveWouldGrow || (tree->root->resourcesQ > 0.0f && !ahead.anyNaN);
    }
    if (outcome.largestBudAmount > maxBudResources)
        outcome.refusal = GrowthRefusal::BudOverLimit;
    else if (outcome.requestedInternodes > maxIterationInternodes)
        outcome.refusal = GrowthRefusal::TooManyInternodes;
    else if (outcome.requestedInternodes == 0 && higherCurveWouldGrow)
        outcome.refusal = GrowthRefusal::NothingToGrow;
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
