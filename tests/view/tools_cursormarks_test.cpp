// The marks under the cursor in every mode that has one, after the scene moved
// under a still cursor: a camera key, a change of the view's size, a change of
// the trees. The mark must show what is under the cursor now, as a new hover
// there shows it, never the point it showed before; what was placed with a
// click stays. Run under AddressSanitizer too (a mark read after the trees
// changed must not follow a freed node).

#include <gtest/gtest.h>

#include <QSize>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/lightpass.h"
#include "support/treebuilders.h"
#include "tools_support.h"

namespace {

using namespace toolstest;

class CursorMarkTest : public ToolTest {
protected:
    void TearDown() override
    {
        // The next test expects the fixture's size.
        resizeTo(QSize(640, 480));
        w().cutImmediately = true;
    }

public:
    static void resizeTo(const QSize& size)
    {
        w().resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w().size() == size; }, 5000));
    }
};

void write(std::ostream& out, const glm::vec3& p) { out << p.x << ' ' << p.y << ' ' << p.z << ';'; }

// What the mode shows under the cursor, in a form two hovers can be compared by.
std::string markOf(int mode)
{
    std::ostringstream out;
    out.precision(9);
    WidgetRisanje& v = w();
    switch (mode) {
    case ModePruning: {
        const Internode* node = v.pickedNode(v.selection->currentIndex);
        out << node;
        if (node)
            out << ' ' << v.selection->currentFraction;
        break;
    }
    case ModeFiltering:
        out << v.pickedNode(v.pickedId) << ';';
        for (const LineVertex& vertex : v.highlightPath)
            write(out, vertex.position);
        break;
    case ModeInformation: out << v.infoText.toStdString(); break;
    case ModeLength:
        out << v.infoText.toStdString() << ';';
        write(out, v.lengthStage == 0 ? v.lengthPointA : v.lengthPointB);
        break;
    case ModeAngle: out << v.pickedNode(v.angleSecondId) << ' ' << v.infoText.toStdString(); break;
    case ModePlanting: write(out, v.lengthPointA); break;
    case ModeTying:
        if (v.bendTarget.state == 1)
            write(out, v.bendTarget.endPoint);
        break;
    case ModeWeighting:
        // The pull; where the bent shoot ends comes from a solver that starts
        // from its last solution, so it is compared by the pull alone.
        if (v.bendTarget.state == 0) {
            out << v.pickedNode(v.bendTarget.pickedId) << ' ';
            write(out, v.attachments.pendingWeight.hangingPoint);
        } else {
            out << v.bendTarget.targetDistance << ' ' << v.attachments.pendingWeight.weight;
        }
        break;
    default: break;
    }
    return out.str();
}

// What was placed with a click in the mode: it stays whatever moves.
std::string placedIn(int mode)
{
    std::ostringstream out;
    out.precision(9);
    if (mode == ModeLength) {
        out << w().lengthStage << ' ';
        if (w().lengthStage == 1)
            write(out, w().lengthPointA);
    } else if (mode == ModeAngle) {
        out << w().pickedNode(w().angleFirstId);
    } else if (mode == ModeTying || mode == ModeWeighting) {
        out << w().bendTarget.state << ' ' << w().attachments.pendingTie.picked << ' '
            << w().attachments.pendingWeight.picked;
    }
    return out.str();
}

// A move away and back, so that the move reaches the view even where the cursor
// stands already: the hover a user would make there.
void hoverAgainAt(const QPoint& pixel)
{
    hoverAt(pixel + QPoint(1, 0));
    hoverAt(pixel);
}

const QPoint groundPixel(150, 400);
const QPoint otherGroundPixel(470, 420);

TEST_F(CursorMarkTest, AMarkShowsWhatIsUnderTheStillCursor)
{
    const auto cameraKey = [] { QTest::keyClick(&w(), Qt::Key_Left); };
    const auto resize = [] { resizeTo(QSize(560, 400)); };
    const auto growth = [] { w().growOrRestart(false); };
    struct Row {
        const char* name;
        int mode;
        // Makes the mark and gives the cursor's place.
        std::function<QPoint(FanTree&)> mark;
        std::function<void()> change;
    };
    const std::vector<Row> rows = {
        {"the saw mark, then a camera key", ModePruning,
         [](FanTree& fan) { return pixelAlong(fan.root, 0.5f); }, cameraKey},
        {"the highlighted path, then a growth iteration", ModeFiltering,
         [](FanTree& fan) {
             // Resources for the buds, so that the iteration grows b's shoot.
             lightAndAllocationPass();
             return pixelAlong(fan.b, 0.5f);
         },
         growth},
        {"an internode's values, then a resize", ModeInformation,
         [](FanTree& fan) { return pixelAlong(fan.c, 0.5f); }, resize},
        {"an internode's values, then a camera key", ModeInformation,
         [](FanTree& fan) { return pixelAlong(fan.c, 0.5f); }, cameraKey},
        {"an internode's values, then Prune selected", ModeInformation,
         [](FanTree& fan) {
             w().setMode(ModePruning);
             w().cutImmediately = false;
             hoverAt(pixelAlong(fan.s, 0.5f));
             rightClick(pixelAlong(fan.s, 0.5f));
             w().setMode(ModeInformation);
             return pixelAlong(fan.t, 0.5f);
         },
         [] { w().applyPruning(); }},
        {"a length from the last end point, then a camera key", ModeLength, [](FanTree&) { return groundPixel; },
         cameraKey},
        {"a length from a placed point, then a resize", ModeLength,
         [](FanTree&) {
             hoverAt(otherGroundPixel);
             rightClick(otherGroundPixel);
             return groundPixel;
         },
         resize},
        {"an angle, then a camera key", ModeAngle,
         [](FanTree& fan) {
             rightClick(pixelAlong(fan.c, 0.5f));
             return pixelAlong(fan.t, 0.5f);
         },
         cameraKey},
        {"the planting mark, then a camera key", ModePlanting, [](FanTree&) { return groundPixel; }, cameraKey},
        {"a tie's target, then a camera key", ModeTying,
         [](FanTree& fan) {
             hoverAt(pixelAlong(fan.u, 0.5f));
             rightClick(pixelAlong(fan.u, 0.5f));
             return otherGroundPixel;
         },
         cameraKey},
        {"the shoot a weight would take, then a camera key", ModeWeighting,
         [](FanTree& fan) { return pixelAlong(fan.u, 0.5f); }, cameraKey},
        {"a weight's pull, then a resize", ModeWeighting,
         [](FanTree& fan) {
             hoverAt(pixelAlong(fan.u, 0.5f));
             rightClick(pixelAlong(fan.u, 0.5f));
             // Halfway between the shoot's base and the ground below it.
             const QPoint base = pixelOf(fan.u->position);
             const QPoint ground = pixelOf(glm::vec3(fan.u->position.x, 0.0f, fan.u->position.z));
             return QPoint(base.x() + 40, (base.y() + ground.y()) / 2);
         },
         resize},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resizeTo(QSize(640, 480));
        FanTree fan;
        showTrees({fan.tree});
        w().setMode(row.mode);
        const QPoint cursor = row.mark(fan);
        hoverAgainAt(cursor);
        const std::string before = markOf(row.mode);
        const std::string placed = placedIn(row.mode);

        row.change();
        ASSERT_TRUE(fixture().waitForTicks(2));
        fixture().paintAndCollectErrors();
        const std::string still = markOf(row.mode);
        EXPECT_EQ(placedIn(row.mode), placed);

        hoverAgainAt(cursor);
        const std::string fresh = markOf(row.mode);
        EXPECT_NE(before, fresh) << "the change must put something else under the cursor";
        EXPECT_EQ(still, fresh);
        EXPECT_EQ(placedIn(row.mode), placed);
    }
}

// The first tree's first internode holds the whole tree's totals: it is read
// and marked like any other.
TEST_F(CursorMarkTest, TheFirstTreesFirstInternodeIsPicked)
{
    for (int mode : {ModeInformation, ModePruning}) {
        SCOPED_TRACE(mode);
        FanTree fan;
        FanTree second(glm::vec3(-6.5f, 0.0f, 0.0f));
        showTrees({fan.tree, second.tree});
        w().setMode(mode);
        hoverAgainAt(pixelAlong(fan.root, 0.5f));
        EXPECT_EQ(w().pickedNode(w().pickedId), fan.root);
        if (mode == ModeInformation)
            EXPECT_TRUE(w().infoText.startsWith("v: ")) << w().infoText.toStdString();
        else
            EXPECT_EQ(w().pickedNode(w().selection->currentIndex), fan.root);
    }
}

// A right click acts on what the mark shows: after a camera key the cursor is
// over the ground, and a click there cuts nothing.
TEST_F(CursorMarkTest, ACutFallsWhereTheMarkShows)
{
    FanTree fan;
    showTrees({fan.tree});
    w().setMode(ModePruning);
    const QPoint cursor = pixelAlong(fan.a, 0.5f);
    hoverAgainAt(cursor);
    ASSERT_EQ(w().pickedNode(w().selection->currentIndex), fan.a);
    QTest::keyClick(&w(), Qt::Key_Left);
    ASSERT_TRUE(fixture().waitForTicks(2));
    fixture().paintAndCollectErrors();
    const Internode* marked = w().pickedNode(w().selection->currentIndex);
    const int internodes = static_cast<int>(collectNodes(fan.root).size());
    rightClick(cursor);
    EXPECT_EQ(marked, nullptr);
    EXPECT_EQ(static_cast<int>(collectNodes(fan.root).size()), internodes);
}

}  // namespace
