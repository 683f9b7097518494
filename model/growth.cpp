#include "model/growth.h"

#include <chrono>
#include <iostream>

#include "environment/environment.h"
#include "model/growthcurve.h"
#include "model/internode.h"
#include "model/lightpass.h"
#include "model/parameters.h"
#include "model/tree.h"
#include "model/treewalk.h"

namespace {

// What the buds' amounts would grow: a bud bursts once per whole unit it holds,
// handing the rest on. Amounts the burst resets (invalid or over
// maxBudResources) grow nothing.
long long internodesToGrow()
{
    long long total = 0;
    for (Tree* tree : allTrees) {
        walkPreOrder(tree->root, [&total](Internode* node) {
            if (node->removed)
                return false;
            if (node->isBud) {
                const float amount = node->KolicinaResources;
                if (amount >= 1.0f && amount <= maxBudResources)
                    total += static_cast<long long>(amount);
                return false;
            }
            return true;
        });
    }
    return total;
}

// Checked before any bud bursts, so that a refusal leaves the trees as they
// were: an iteration that grew nothing would still age them, and only the
// buds of a tree's last three iterations gather light.
GrowthOutcome checkGrowth()
{
    GrowthOutcome outcome;
    bool compiled = false;
    evaluateGrowthCurve(growthCurveExpression, 1.0, compiled);
    if (!compiled) {
        outcome.refusal = GrowthRefusal::CurveInvalid;
        return outcome;
    }

    bool rootIsBud = false;
    for (const Tree* tree : allTrees)
        rootIsBud = rootIsBud || tree->root->isBud;
    if (rootIsBud) {
        // A new tree's root bud needs resources before it can burst.
        std::cout << "SS\n" << std::flush;
        lightAndAllocationPass();
    } else if (allocationCurveFailed) {
        // A pass since the last iteration (after a cut, say) met a curve that
        // did not compile and left the buds without an allocation.
        reallocateResources();
    }

    outcome.requestedInternodes = internodesToGrow();
    if (outcome.requestedInternodes > maxIterationInternodes) {
        // The amounts were allocated with the curve of the last pass; a curve
        // lowered since then must be able to grow the tree at once.
        reallocateResources();
        outcome.requestedInternodes = internodesToGrow();
        if (outcome.requestedInternodes > maxIterationInternodes)
            outcome.refusal = GrowthRefusal::TooManyInternodes;
    }
    return outcome;
}

}  // namespace

GrowthOutcome simulationStep()
{
    return runSimulationIteration();
}

GrowthOutcome runSimulationIteration()
{
    const auto start = std::chrono::steady_clock::now();
    budsOverResourceLimit = 0;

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
