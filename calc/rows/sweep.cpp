/*
 * Calculates a row for each engine speed, once over for each compressor map or just once without
 * maps, and condenses each map's rows into a rank. computeSweep settles the columns and the target
 * flow, sweepPasses spreads the passes over threads, and sweepPass matches the compressor before
 * the turbine, which needs the matched air. The results are gathered in map order on the calling
 * thread, whichever pass finishes first. rankBySpool works on a finished table: it adds spool
 * times and sorts the ranking again.
 */
#include "rows/sweep.h"

#include "model/boost_solve.h"
#include "model/map_match.h"
#include "model/power.h"
#include "model/units.h"
#include "rows/limits.h"
#include "rows/own_thread.h"
#include "rows/turbine_row.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <thread>

namespace {

// A sweep whose every point lies this many times beyond a map's flow range is
// likely read with the wrong flow unit or reference.
const double suspectFlowFactor = 5;

// An unreachable point counts among the points and as off the map, so it lowers the ok share, but
// its reading and air stay out of the margins, temperatures and efficiencies.
MapRank rankOf(const CompressorMap& map, const std::vector<MapMatch>& matches) {
    MapRank rank;
    rank.map = map.name;
    rank.smallestSurgeMarginPct = std::nan("");
    rank.highestOutletTempF = -INFINITY;
    double efficiencySum = 0;
    int withEfficiency = 0, efficiencyGiven = 0;
    std::map<MapZone, int> zones;
    for (const MapMatch& m : matches) {
        if (m.outcome == BoostSolution::unreachable) {
            ++zones[MapZone::offMap];
            ++rank.points;
            continue;
        }
        ++rank.points;
        efficiencyGiven += m.reading.hasEfficiency;
        ++zones[m.reading.zone];
        rank.surgePoints += m.reading.zone == MapZone::surge;
        // The test is negated because the smallest margin starts as NaN: !(12 >= NaN) holds, so a
        // first margin of 12 is taken, then 8 replaces it and 15 does not. A plain less-than would
        // never replace the NaN.
        if (m.reading.hasSurgeMargin && !(m.reading.surgeMarginPct >= rank.smallestSurgeMarginPct))
            rank.smallestSurgeMarginPct = m.reading.surgeMarginPct;
        if (m.reading.zone == MapZone::ok) {
            ++rank.okPoints;
            // Outside every island: below the lowest island by the map's island step, so
            // that a map is not ranked by a hot island its points never reach.
            const double efficiency = m.reading.hasEfficiency
                                          ? m.reading.efficiencyPct
                                          : lowestIslandEfficiency(map) - islandStepPct(map);
            // With a lowest island of 60 % and a step of 5, a point outside the islands adds 55. A
            // value that is not finite is left out, since one NaN would spoil the whole sum.
            if (std::isfinite(efficiency)) {
                efficiencySum += efficiency;
                ++withEfficiency;
            }
        }
        rank.highestOutletTempF =
            std::max(rank.highestOutletTempF, m.air.model.temp_before_intercooler.f);
        if (m.reading.hasShaftSpeed && !(m.reading.shaftRpm <= rank.highestShaftRpm))
            rank.highestShaftRpm = m.reading.shaftRpm;
    }
    if (map.speedLimitRpm > 0)
        rank.speedLimitRpm = map.speedLimitRpm;
    rank.okSharePct = rank.points ? 100.0 * rank.okPoints / rank.points : 0;
    rank.efficiencyGivenPct = rank.points ? 100.0 * efficiencyGiven / rank.points : 0;
    rank.averageEfficiencyPct = withEfficiency ? efficiencySum / withEfficiency : std::nan("");
    for (const ZoneEntry<MapZone>& zone : compressorZones())
        if (zones[zone.zone])
            rank.zones += (rank.zones.empty() ? "" : ", ") + std::string(zone.name) + " " +
                          std::to_string(zones[zone.zone]);
    return rank;
}

// "above" or "below" when every point's corrected flow lies that far outside the map.
const char* beyondFlowRange(const CompressorMap& map, const std::vector<MapMatch>& matches) {
    // For a map whose flows run from 10 to 60, every reachable point must be at 300 or more to be
    // above, or at 2 or less to be below.
    double lowest = INFINITY, highest = -INFINITY;
    for (const MapPoint& p : allPoints(map))
        lowest = std::min(lowest, p.flow), highest = std::max(highest, p.flow);
    bool above = true, below = true, any = false;
    for (const MapMatch& m : matches) {
        if (m.outcome == BoostSolution::unreachable)
            continue;
        const double flow = m.air.correctedFlow;
        // Without a reachable point both flags would still be true, and the map would be called
        // out of range on no evidence.
        any = true;
        above = above && flow >= highest * suspectFlowFactor;
        below = below && flow * suspectFlowFactor <= lowest;
    }
    return !any ? nullptr : above ? "above" : below ? "below" : nullptr;
}

bool hasGroup(const SweepRequest& r, const LoadedMaps& maps, ColumnGroup group) {
    switch (group) {
    case ColumnGroup::air:
        break;
    case ColumnGroup::power:
        return r.power;
    case ColumnGroup::target:
        return r.target;
    case ColumnGroup::map:
        return !maps.compressors.empty();
    case ColumnGroup::turbine:
        return r.turbine.given;
    case ColumnGroup::limit:
        return !maps.compressors.empty() || r.turbine.given;
    case ColumnGroup::vane:
        // Columns are chosen for the whole table, so one pass with vane maps is enough to show
        // them.
        for (size_t pass = 0; pass < maps.vanes.size(); ++pass)
            if (vaneMapsFor(maps, pass))
                return true;
        return false;
    }
    return true;
}

} // namespace

void rankMaps(std::vector<MapRank>& ranking) {
    // NaN becomes the worst value of its key, because a NaN is unequal to everything yet neither
    // less nor greater, which breaks the consistent order the sort requires. Two missing values
    // become equal and pass the choice to the next key.
    auto orNone = [](double x, double none) { return std::isnan(x) ? none : x; };
    std::stable_sort(ranking.begin(), ranking.end(), [&](auto& a, auto& b) {
        if (a.surgePoints != b.surgePoints)
            return a.surgePoints < b.surgePoints;
        const double sa = orNone(a.spoolS, INFINITY), sb = orNone(b.spoolS, INFINITY);
        if (sa != sb)
            return sa < sb;
        if (a.okSharePct != b.okSharePct)
            return a.okSharePct > b.okSharePct;
        const double ta = orNone(a.boostThresholdRpm, INFINITY);
        const double tb = orNone(b.boostThresholdRpm, INFINITY);
        if (ta != tb)
            return ta < tb;
        if (a.efficiencyGivenPct != b.efficiencyGivenPct)
            return a.efficiencyGivenPct > b.efficiencyGivenPct;
        const double ea = orNone(a.averageEfficiencyPct, -1);
        const double eb = orNone(b.averageEfficiencyPct, -1);
        if (ea != eb)
            return ea > eb;
        return a.highestOutletTempF < b.highestOutletTempF;
    });
}

// Times are matched by map name, so maps of one name share a time, and the last of several times
// for a name counts. A map without a time keeps its spoolS, and NaN there ranks as slowest. No
// times at all leave the table as it was.
void rankBySpool(SweepTable& table, const std::vector<MapSpoolTime>& times) {
    if (times.empty())
        return;
    table.spool = true;
    for (MapRank& rank : table.ranking)
        for (const MapSpoolTime& time : times)
            if (time.map == rank.map)
                rank.spoolS = time.seconds;
    rankMaps(table.ranking);
}

namespace {

// One map's rows (or the rows without a map).
using Pass = std::vector<SweepRow>;

// Gives exactly one row for each speed, in the request's order, even where the target is out of
// reach; missesAt finds a row by its pass and speed and depends on this.
Pass sweepPass(const SweepRequest& r, const LoadedMaps& maps, size_t pass, double targetFlow) {
    Pass out;
    const CompressorMap* map = maps.compressors.empty() ? nullptr : &maps.compressors[pass];
    SearchStart start; // the turbine's searches, from row to row
    for (double rpm : r.speeds) {
        SweepRow row;
        row.line = pass;
        row.efficiencyFromMap = r.turboEffFromMap;
        ChargeAirInputs& in = row.inputs;
        in = inputsAt(r, rpm);
        MapMatch& match = row.match;
        if (map) {
            row.mapName = map->name;
            row.mapReferenceFactor =
                toReferenceFactor(map->fileReferenceRankine, map->fileReferencePsia);
            match = matchOnMap(in, *map, r.turboEffFromMap, targetFlow);
            // Written through a reference into the row, so the row reports the matched efficiency,
            // and the inputs copied below for the turbine's searches carry it too.
            in.turboEff = match.efficiencyUsed;
        } else if (r.target) {
            const BoostSolution solution = solveBoostForFlow(in, targetFlow);
            match.air = solution.result;
            match.outcome = solution.outcome;
        } else {
            match.air = computeChargeAir(in);
        }
        if (r.power)
            row.powerHp = powerHp(match.air.engineMassFlow, r.afr, r.bsfc);
        if (r.turbine.given && !row.unreachable()) {
            // The air and, on a map, the shaft speed and limit of a match; outside a
            // measured map the stand-in efficiency drives no turbine figure.
            auto compressed = [map, &r](const MapMatch& m) {
                return CompressedAir{m.air,
                                     map && m.reading.hasShaftSpeed ? m.reading.shaftRpm : NAN,
                                     map ? compressorLimit(m.reading) : Limit::none,
                                     r.turboEffFromMap && m.standIn == MapMatch::nearestLine,
                                     map && m.reading.kind == MapReadingKind::outside,
                                     map ? map->speedLimitRpm : 0,
                                     m.reading.kind,
                                     m.efficiencyUsed};
            };
            // The row's air at another boost, as the row was computed.
            const ChargeAirInputs rowInputs = in;
            // A search's match starts from the row's efficiency (its boosts lie near),
            // so that what it finds at a boost is the same whatever it asked before.
            const AirAtBoost airAt = [&](double boostPsi, AirDetail how, double guessPct) {
                ChargeAirInputs at = rowInputs;
                // The boosts come in psi whatever unit the request used, so the unit must change
                // along with the number.
                at.boostUnit = BoostUnit::psi;
                at.boost = boostPsi;
                if (!map)
                    return CompressedAir{computeChargeAir(at), NAN};
                // Skips the matching rounds: the air is computed once and the shaft speed stays
                // NaN. The zone is approximate, since the efficiency at this boost may differ from
                // the row's.
                if (how == AirDetail::zoneInOneRound) { // one round at the row's efficiency
                    at.turboEff = match.efficiencyUsed;
                    const ChargeAir air = computeChargeAir(at);
                    return CompressedAir{
                        air, NAN, zoneLimit(zoneAt(*map, {air.correctedFlow, air.pressureRatio}))};
                }
                // With a row efficiency of 68, a guess of 71 starts the match at 71 and a guess of
                // NaN at 68; likeTheRow ignores both and passes NaN.
                const double guess = how == AirDetail::likeTheRow ? NAN
                                     : std::isfinite(guessPct)    ? guessPct
                                                                  : match.efficiencyUsed;
                if (how == AirDetail::placeOnMap) {
                    // The target flow of 0 is what computeSweep passes without a power target: the
                    // boost is given here, not solved for.
                    const MapMatch m =
                        matchOnMap(at, *map, r.turboEffFromMap, 0, guess, mostMatchRounds, false);
                    const MapPlace place =
                        placeOn(*map, {m.air.correctedFlow, m.air.pressureRatio});
                    return CompressedAir{m.air,
                                         NAN,
                                         zoneLimit(place.zone),
                                         r.turboEffFromMap && m.standIn == MapMatch::nearestLine,
                                         place.outside,
                                         map->speedLimitRpm};
                }
                return compressed(matchOnMap(at, *map, r.turboEffFromMap, 0, guess));
            };
            // airAt and compressed hold references to this round's variables, so they must not be
            // kept past the end of the loop body.
            row.turbine = turbineAtRow(r, in, compressed(match), turbineMapFor(maps, pass),
                                       vaneMapsFor(maps, pass), airAt, start);
        }
        // in and match refer into the row, so they must not be read once it is moved.
        out.push_back(std::move(row));
    }
    return out;
}

// Each map's rows on a thread of their own, as many at once as the machine has cores:
// the passes share nothing but the request, so that the rows are the same either way.
std::vector<Pass> sweepPasses(const SweepRequest& r, const LoadedMaps& maps, double targetFlow) {
    const size_t passes = std::max<size_t>(1, maps.compressors.size());
    std::vector<Pass> done(passes);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each worker takes the next unclaimed pass, so no two write the same element, and done
        // has its full size before they start. That is why the results need no lock.
        for (size_t pass; (pass = next++) < passes;)
            done[pass] = sweepPass(r, maps, pass, targetFlow);
    };
    // hardware_concurrency may return 0, hence the floor of 1. With 3 maps and 8 cores there are 3
    // workers: 2 helpers and the calling thread, which is why the loop below starts at 1.
    const size_t workers =
        std::min<size_t>(passes, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<void>> helpers;
    for (size_t i = 1; i < workers; ++i) {
        helpers.push_back(onOwnThread(work));
        if (!helpers.back().valid()) { // no thread to be had: this one does the rest
            helpers.pop_back();
            break;
        }
    }
    work();
    for (std::future<void>& helper : helpers)
        helper.get(); // what a pass threw, thrown here
    return done;
}

} // namespace

SweepTable computeSweep(const SweepRequest& r, const LoadedMaps& maps) {
    SweepTable table;
    table.turbine = r.turbine.given;
    // The table keeps pointers into rowColumns(), so that list must stay in place as long as the
    // table is used.
    for (const RowColumn& column : rowColumns())
        if (hasGroup(r, maps, column.group))
            table.columns.push_back(&column);
    // The air the target needs, in lb/min.
    const double targetFlow = r.target ? airFlowForPowerLbMin(r.targetHp, r.afr, r.bsfc) : 0;
    const std::vector<Pass> done = sweepPasses(r, maps, targetFlow);
    for (size_t pass = 0; pass < done.size(); ++pass) {
        const CompressorMap* map = maps.compressors.empty() ? nullptr : &maps.compressors[pass];
        std::vector<MapMatch> matches;
        std::vector<bool> reachedRows;
        std::vector<Limit> limits;
        for (const SweepRow& row : done[pass]) {
            matches.push_back(row.match);
            // The asked boost reached: the turbine drives it, the compressor makes it.
            reachedRows.push_back(!row.unreachable() && limitOf(row) == Limit::none);
            limits.push_back(limitOf(row));
        }
        table.rows.insert(table.rows.end(), done[pass].begin(), done[pass].end());
        if (!maps.turbines.empty()) {
            table.boostBands.push_back(boostBands(r.speeds, reachedRows, limits));
            const std::vector<BoostBand>& bands = table.boostBands.back();
            // Bands from 2500 to 5000 and from 5500 to 6500 rpm give a threshold of 2500. Without
            // a band it is NaN, which rankMaps treats as the worst.
            table.boostThresholds.push_back(bands.empty() ? NAN : bands.front().fromRpm);
        }
        if (map) {
            table.ranking.push_back(rankOf(*map, matches));
            if (!table.boostThresholds.empty())
                table.ranking.back().boostThresholdRpm = table.boostThresholds.back();
            if (const char* side = beyondFlowRange(*map, matches))
                table.warnings.push_back(
                    "every point lies " + std::string(side) + " the flow range of the map " +
                    quotedForMessage(map->name) +
                    " by a factor of 5 or more: its flow unit or reference may be wrong (" +
                    optionName(Option::mapFlowUnit) + ", " + optionName(Option::mapReference) +
                    ")");
        }
    }
    // Only the ranking changes order: rows, boostBands and boostThresholds stay in the request's
    // map order, so a place in the ranking is no index into them.
    rankMaps(table.ranking);
    return table;
}
