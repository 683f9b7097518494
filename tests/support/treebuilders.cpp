/*
 * Builds model-only trees for tests by bursting buds by hand, and provides helpers that seed and
 * grow a tree through simulationStep, walk a subtree, count or hash its nodes, and hang single
 * nodes. Every walk goes through forEachNode, so collectNodes, takeCensus and hashTree all see the
 * same pre-order. The hand builders run UpdateThickness and then CountAndMarkShedding on the root
 * once the whole shape exists. growTree and growTreeWithResources work on the global allTrees,
 * randomEngine and growth curve state.
 */
#include "support/treebuilders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/growth.h"
#include "model/internode.h"
#include "model/lightpass.h"
#include "model/parameters.h"
#include "model/tree.h"

namespace {

// A bud's burst without its random draws, resources and registration.
void burstByHand(Internode* bud, Tree* tree)
{
    // Once isBud is cleared the node counts as an internode, and its direction is rescaled to
    // exactly internodeLength whatever its length was.
    bud->isBud = false;
    bud->direction = glm::normalize(bud->direction) * internodeLength;
    // Child 0 gets identityRotation and child 1 gets rotation45AboutX, so the builders below
    // follow child 0 as the continuing axis and slot 1 as the lateral.
    CreateBud(bud, identityRotation, 144.31f, tree, 0);
    CreateBud(bud, rotation45AboutX, 144.31f, tree, 1);
}

// Calls f on every node of the subtree, node before child 0's subtree before
// child 1's, without recursion (the trees here may be deep).
template <typename Node, typename F>
void forEachNode(Node* root, F f)
{
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        f(node);
        // Buds and removed nodes are still passed to f, but they have no children to follow. Child
        // 1 is pushed before child 0, so child 0 pops first and its whole subtree is visited
        // before child 1's.
        if (node->isBud || node->removed)
            continue;
        pending.push_back(node->children[1]);
        pending.push_back(node->children[0]);
    }
}

void finish(Tree* tree)
{
    // This runs only after the last burst, so both passes see every node of the finished tree.
    tree->root->UpdateThickness();
    tree->root->CountAndMarkShedding();
}

} // namespace

std::unique_ptr<Tree> buildBalancedTree(int levels)
{
    auto tree = std::make_unique<Tree>();
    // Each level bursts every bud of the frontier and doubles it. With levels 2, the root bursts
    // at level 0 into 2 buds, and those burst at level 1 into 4, giving 3 internodes and 4 buds.
    std::vector<Internode*> buds{tree->root};
    for (int level = 0; level < levels; ++level) {
        tree->age = level;
        std::vector<Internode*> next;
        next.reserve(buds.size() * 2);
        for (Internode* bud : buds) {
            burstByHand(bud, tree.get());
            next.push_back(bud->children[0]);
            next.push_back(bud->children[1]);
        }
        buds.swap(next);
    }
    // After the loop the age is one past the last level that was burst.
    tree->age = levels;
    finish(tree.get());
    return tree;
}

std::unique_ptr<Tree> buildAxisTree(int axisInternodes, int lateralInternodes)
{
    auto tree = std::make_unique<Tree>();
    Tree* t = tree.get();
    Internode* node = tree->root;
    std::vector<Internode*> laterals;
    // The main axis follows child 0 and keeps each slot-1 child as the start of a lateral. With
    // axisInternodes 3 and lateralInternodes 2 this gives 3 axis internodes plus 3 laterals of 2,
    // so 9 = 3 * (2 + 1) internodes.
    for (int i = 0; i < axisInternodes; ++i) {
        burstByHand(node, t);
        laterals.push_back(node->children[1]);
        node = node->children[0];
    }
    for (Internode* lateral : laterals) {
        // Each lateral grows only along its own child 0, so its slot-1 children stay buds.
        for (int i = 0; i < lateralInternodes; ++i) {
            burstByHand(lateral, t);
            lateral = lateral->children[0];
        }
    }

    int maxDepth = 0;
    forEachNode(tree->root, [&](Internode* n) { maxDepth = std::max(maxDepth, n->depth); });
    tree->age = maxDepth;
    // Birth iterations are rewritten from depth. Internodes get depth - 1, with the root clamped
    // to 0, and every bud gets maxDepth - 1.
    forEachNode(tree->root, [&](Internode* n) {
        n->birthIteration = n->isBud ? maxDepth - 1 : std::max(n->depth - 1, 0);
    });
    finish(t);
    return tree;
}

std::unique_ptr<Tree> buildTreeOfAbout(int internodes)
{
    // For internodes 1000, axis is round(31.62) = 32 and lateral is round(31.25) - 1 = 30, so the
    // tree has 32 * 31 = 992 internodes. For 0 the clamps give axis 1 and lateral 0, which is a
    // single internode.
    const int axis = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(internodes)))));
    const int lateral = std::max(0, static_cast<int>(std::lround(static_cast<double>(internodes) / axis)) - 1);
    return buildAxisTree(axis, lateral);
}

Tree* makeOnlyTree(std::unique_ptr<Tree> tree)
{
    // The old trees are freed first. The released tree then belongs to allTrees and is the only
    // entry.
    deleteAllTrees();
    allTrees.push_back(tree.release());
    return allTrees.front();
}

void giveBudsResources(Internode* node, float amount)
{
    forEachNode(node, [&](Internode* n) {
        if (n->isBud && !n->removed)
            n->KolicinaResources = amount;
    });
    // These amounts stand for the current curve's: the next step grows them
    // rather than allocating anew.
    allocatedGrowthCurve = growthCurveExpression;
}

Tree* growTree(int iterations, unsigned seed)
{
    // Seeding comes before the restart, so any draws the restart makes also follow the seed.
    randomEngine.seed(seed);
    restartWithOneTree();
    for (int i = 0; i < iterations; ++i)
        simulationStep();
    return allTrees.front();
}

Tree* growTreeWithResources(int iterations, float amount, unsigned seed)
{
    randomEngine.seed(seed);
    restartWithOneTree();
    for (int i = 0; i < iterations; ++i) {
        // Resources are set before every step, the first one included.
        giveBudsResources(allTrees.front()->root, amount);
        simulationStep();
    }
    return allTrees.front();
}

std::vector<Internode*> collectNodes(Internode* root)
{
    std::vector<Internode*> nodes;
    forEachNode(root, [&](Internode* n) { nodes.push_back(n); });
    return nodes;
}

Internode* nodeAt(Tree* tree, const std::vector<int>& path)
{
    Internode* node = tree->root;
    // Each entry picks the child in that slot; an empty path returns the root.
    for (int slot : path)
        node = node->children[slot];
    return node;
}

TreeCensus takeCensus(const Internode* node)
{
    TreeCensus census;
    forEachNode(node, [&](const Internode* n) {
        // Removed is tested before isBud, so a removed bud counts only as removed.
        if (n->removed)
            ++census.removed;
        else if (n->isBud)
            ++census.buds;
        else
            ++census.internodes;
    });
    return census;
}

std::uint64_t hashTree(const Internode* node)
{
    std::uint64_t hash = 14695981039346656037ull;
    // Each byte is XORed into the hash, which is then multiplied by the prime: the FNV-1a step the
    // header names.
    auto mix = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    forEachNode(node, [&](const Internode* n) {
        // The raw bytes of the six floats are hashed, so two nodes match only when these values
        // are bit-identical.
        const float values[6] = {n->position.x, n->position.y, n->position.z,
                                 n->direction.x, n->direction.y, n->direction.z};
        mix(values, sizeof values);
        // Bit 1 marks a bud and bit 2 marks a removed node. A removed bud therefore mixes in 3.
        const unsigned char kind = static_cast<unsigned char>((n->isBud ? 1 : 0) | (n->removed ? 2 : 0));
        mix(&kind, 1);
    });
    return hash;
}

Internode* attachNode(Internode* parent, int slot, const glm::vec3& direction, float thickness, int birth)
{
    // The parent becomes an internode. The new node sits at the parent's tip, one level deeper.
    parent->isBud = false;
    auto* node = new Internode(parent, birth, parent->depth + 1);
    node->position = parent->position + parent->direction;
    node->direction = direction;
    node->thickness = thickness;
    parent->children[slot] = node;
    return node;
}
