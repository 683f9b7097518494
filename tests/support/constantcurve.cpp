#include "support/constantcurve.h"

#include "model/growth.h"
#include "model/lightpass.h"
#include "model/parameters.h"

namespace {

long long askedFor(double value)
{
    growthCurveExpression = std::to_string(value);
    reallocateResources();
    return internodesToGrow();
}

}  // namespace

std::string allocateUnderConstantCurveAskingFor(long long low, long long high)
{
    // What the buds ask for grows with the curve, until single buds pass the
    // per-bud limit and count none: the search stays below that.
    double below = 0.0;
    double above = 1.0;
    while (askedFor(above) <= high && above < 1e6)
        above *= 2.0;
    for (int step = 0; step < 80; ++step) {
        const double value = 0.5 * (below + above);
        const long long asked = askedFor(value);
        if (asked >= low && asked <= high)
            return growthCurveExpression;
        (asked > high ? above : below) = value;
    }
    return std::string();
}
