// One growth iteration that adds just under the most one iteration may add
// (maxIterationInternodes), on the real environment (the cone model on the
// OpenCL device, pocl here): the longest a click on the growth button can hold
// the window. The tree is first grown from seed 3 with the start-up curve
// until it has at least the argument's internodes; then a constant growth
// curve is chosen so that the buds ask for between 97 % and 100 % of the
// limit, and that iteration is timed. Wall-clock time, one run per case: the
// iteration changes the tree.

#include <sys/resource.h>

#include <chrono>
#include <string>

#include <QtGlobal>
#include <benchmark/benchmark.h>

#include "environment/environment.h"
#include "environment/openclholder.h"
#include "model/growth.h"
#include "model/internode.h"
#include "model/parameters.h"
#include "model/tree.h"
#include "support/constantcurve.h"
#include "support/streamcapture.h"

namespace {

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void makeEnvironment()
{
    static const bool made = [] {
        qInstallMessageHandler(dropMessages);
        Environment::create();
        OpenClHolder::create(true, -1, -1);
        return true;
    }();
    (void)made;
}

int internodes() { return allTrees.front()->root->internodeCount; }

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Argument: the internodes the tree has at least before the timed iteration.
void BM_IterationNearTheLimit(benchmark::State& state)
{
    makeEnvironment();
    const std::string savedCurve = growthCurveExpression;
    for (auto _ : state) {
        StreamCapture out(std::cout);
        randomEngine.seed(3);
        restartWithOneTree();
        while (internodes() < state.range(0)) {
            if (!simulationStep().grown()) {
                state.SkipWithError("the start-up curve stopped growing");
                return;
            }
        }
        const int before = internodes();
        const std::string curve =
            allocateUnderConstantCurveAskingFor(maxIterationInternodes * 97 / 100, maxIterationInternodes);
        if (curve.empty()) {
            state.SkipWithError("no constant curve asks for just under the limit");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const GrowthOutcome outcome = simulationStep();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!outcome.grown()) {
            state.SkipWithError("the iteration was refused");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["before"] = before;
        state.counters["added"] = internodes() - before;
        state.counters["curve"] = std::stod(curve);
        state.counters["peak_rss_mb"] = peakResidentMegabytes();
    }
    growthCurveExpression = savedCurve;
    restartWithOneTree();
}

}  // namespace

BENCHMARK(BM_IterationNearTheLimit)
    ->ArgName("internodes_before")
    ->Arg(6000)
    ->Arg(60000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
