// A compressor map's speed lines read beyond their measured points and moved to other
// shaft speeds by similarity: the rules every reading of a map with speed lines follows.
#ifndef BRENVIK_MODEL_SPEED_LINES_H
#define BRENVIK_MODEL_SPEED_LINES_H

#include "model/false_position.h"
#include "model/map_records.h"

#include <cmath>

// A speed line's ratio at a flow: straight between its points; before its first point
// held at its ratio (the surge side); beyond its last along its last segment while that
// falls, down to a ratio of 1 (towards choke). NaN where the line does not reach.
struct LineRatio {
    double ratio;
    bool extended; // read beyond the line's measured points
    bool onPoint;  // at a measured point's flow
};
LineRatio lineRatioAt(const SpeedLine& line, double flow);

// Along a measured line by flow, straight between its points, held beyond its ends.
double efficiencyAlong(const SpeedLine& line, double flow);

// The loss below the lowest line from the two lowest lines' peak efficiencies, where the
// lower line's peak lies below the upper's: 1/eta_peak = 1/eta_0 + loss / n^2 through
// both (eta a fraction, n in rpm); 0 where it does not.
double lowSpeedLossOf(const std::vector<SpeedLine>& lines);
// A measured line's efficiency at a flow on it, the line moved to `rpm`: below the
// line's speed, less by the map's low-speed loss; at or above it, the line's.
double movedEfficiency(const CompressorMap& map, const SpeedLine& line, double flowOnLine,
                       double rpm);

// The pressure rise of similarity, PR^((γ − 1)/γ) − 1, and the ratio of a rise.
double headOf(double ratio);
double ratioOfHead(double head);

// The fan laws: at similar points corrected flow grows with the shaft speed and the
// pressure rise PR^((γ − 1)/γ) − 1 with its square.
const double fanFlowExponent = 1;
const double fanHeadExponent = 2;

// How flow and pressure rise grow with shaft speed near two speed lines: corrected flow
// as N^flow, pressure rise as N^head, fitted from the two lines' mean flows (of their
// first and last points) and largest pressure rises. The fan laws hold for a map of one
// line, or where a fit gives no growth.
struct Growth {
    double flow = fanFlowExponent, head = fanHeadExponent;
};
Growth growthBetween(const SpeedLine& a, const SpeedLine& b);
// The growth at the map's lowest (or highest) lines, for points beyond them.
Growth growthAtEnd(const CompressorMap& map, bool top);

// A line moved to another shaft speed, read at a flow.
struct Moved {
    double head;       // the pressure rise; 0 where the moved line has run out
    double flowOnLine; // the flow moved back onto the line
    bool extended;     // read beyond the line's measured points
};
Moved movedTo(const SpeedLine& line, const Growth& g, double rpm, double flow);

// Two lines blended at a speed between theirs: each moved to it, their pressure rises
// weighed by the speed's share of the way from the lower to the upper.
struct Blend {
    const SpeedLine& low;
    const SpeedLine& high;
    Growth growth;
    double share(double rpm) const { return (rpm - low.shaftRpm) / (high.shaftRpm - low.shaftRpm); }
    double headAt(double rpm, double flow) const {
        const double t = share(rpm);
        return (1 - t) * movedTo(low, growth, rpm, flow).head +
               t * movedTo(high, growth, rpm, flow).head;
    }
};

// A search for the shaft speed takes at most this many steps, and stops when the
// pressure rises agree to this share.
const int speedSteps = 100;
const double headAgreement = 1e-13;
// The similarity search looks this far below the lowest line's speed.
const double lowestSpeedScale = 1e-3;
// A point lies on a moved line when the pressure rises agree to this share.
const double headTolerance = 1e-9;

// The shaft speed between low and high at which `headAt` (rising with the speed) meets
// the point's pressure rise; NaN where it does not reach it.
template <class HeadAt> double speedForHead(double low, double high, double head, HeadAt headAt) {
    double below = headAt(low) - head, above = headAt(high) - head;
    // A point on an end of the bracket (a measured line, the speed limit) is within it.
    if (std::fabs(below) <= headTolerance * head)
        return low;
    if (std::fabs(above) <= headTolerance * head)
        return high;
    if (!(below < 0 && above > 0))
        return NAN;
    const Crossing found = falsePosition(
        low, high, below, above, speedSteps, [&](double speed) { return headAt(speed) - head; },
        [&](double excess) { return std::fabs(excess) <= headAgreement * head; });
    if (found.met)
        return found.last;
    return std::fabs(headAt(found.last) - head) <= headTolerance * head ? found.last : NAN;
}

#endif
