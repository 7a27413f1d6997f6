#include "model/map_match.h"

#include <cmath>

namespace {

// Two efficiencies this close are the same, come round again.
const double cycleAgreement = 1e-12;

} // namespace

MapMatch matchOnMap(ChargeAirInputs in, const CompressorMap& map, bool efficiencyFromMap,
                    double targetEngineFlow, double firstGuessPct, int mostRounds,
                    bool wholeReading) {
    MapMatch match;
    const double lowest = lowestIslandEfficiency(map);
    // The first guess is the map's lowest island: a cautious start that every point of a
    // map with islands can fall back on. A measured map reads at every point; its peak
    // keeps the first guess clear of a low point's extreme temperatures.
    double efficiency = !efficiencyFromMap             ? in.turboEff
                        : std::isfinite(firstGuessPct) ? firstGuessPct
                        : isMeasured(map)              ? peakMeasuredEfficiency(map)
                                                       : lowest;
    // On a map of islands the efficiency needs no speed: a round reads the islands alone,
    // and the whole map is read at the point the match ends on.
    const bool islandsAlone = efficiencyFromMap && !isMeasured(map);
    auto ended = [&](MapMatch& m) {
        if (islandsAlone && wholeReading && m.rounds > 0)
            m.reading = readMap(map, {m.air.correctedFlow, m.air.pressureRatio});
        return m;
    };
    double previous = NAN; // the efficiency the round before used
    for (int round = 1; round <= mostRounds; ++round) {
        in.turboEff = efficiency;
        if (targetEngineFlow > 0) {
            const BoostSolution solution = solveBoostForFlow(in, targetEngineFlow);
            match.air = solution.result;
            match.outcome = solution.outcome;
        } else {
            match.air = computeChargeAir(in);
        }
        const MapPoint point{match.air.correctedFlow, match.air.pressureRatio};
        if (islandsAlone)
            match.reading.hasEfficiency = islandReadingAt(map, point, match.reading.efficiencyPct);
        else
            match.reading = readMap(map, point);
        match.efficiencyUsed = efficiency;
        match.rounds = round;
        if (!efficiencyFromMap)
            return match;
        // Where the map gives none, a stand-in: the lowest island, or outside a measured
        // map the nearest line's.
        match.standIn = match.reading.hasEfficiency ? MapMatch::none
                        : isMeasured(map)           ? MapMatch::nearestLine
                                                    : MapMatch::lowestIsland;
        const double next =
            match.reading.hasEfficiency ? match.reading.efficiencyPct
            : isMeasured(map)
                ? nearestLineEfficiency(map, {match.air.correctedFlow, match.air.pressureRatio})
                : lowest;
        if (std::fabs(next - efficiency) < matchTolerancePct)
            return ended(match);
        // A point on the map's edge may flip between two efficiencies (read inside, then
        // a stand-in outside) for ever. Once the next is the one used the round before,
        // the rounds left would repeat these two: it stops on the round the last would end on.
        if (std::fabs(next - previous) <= cycleAgreement * std::fabs(next) &&
            (mostRounds - round) % 2 == 0)
            break;
        previous = efficiency;
        efficiency = next;
    }
    match.settled = false;
    return ended(match);
}
