/*
 * Runs one spool simulation for each compressor map, with its targets taken from steady sweep rows
 * calculated beforehand. steadyRequest gives the speeds of those rows. runSpools and
 * addGateShutBoost both find a row at map * speeds per map + speed, so the tables they get must
 * hold every map's rows in turn at those same speeds. The first map that cannot be run ends the
 * work with a fault, and spoolTimes passes the finished runs' times on for ranking.
 */
#include "spool/spool_runs.h"

#include "model/units.h"
#include "request/options.h"
#include "request/request.h"
#include "rows/sweep.h"

#include <algorithm>

namespace {

// The steady rows' speeds: the step's one, or the ramp's from FROM to TO.
std::vector<double> steadySpeeds(const SpoolRequest& s) {
    if (!s.ramp)
        return {s.atRpm};
    std::vector<double> speeds;
    // The loop stops short of TO, which is then added itself, so the last row lies on it whatever
    // the step: 2000 to 4300 in steps of 500 would end 4000, 4300.
    for (double rpm = s.fromRpm; rpm < s.toRpm; rpm += rampRowStepRpm)
        speeds.push_back(rpm);
    speeds.push_back(s.toRpm);
    return speeds;
}

// Straight between the two values around x (by index into rising xs); held beyond the ends.
double between(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    if (x <= xs.front())
        return ys.front();
    if (x >= xs.back())
        return ys.back();
    // The two returns above leave x strictly inside, so i has a neighbour on both sides and the
    // divisor is above zero. For x 2500 between 2000 and 3000 with values 10 and 14, t is 0.5 and
    // the result 12. A NaN at either neighbour makes the result NaN.
    const size_t i = size_t(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    const double t = (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    return ys[i - 1] + t * (ys[i] - ys[i - 1]);
}

// The index of the speed nearest rpm among rising speeds.
size_t nearestIndex(const std::vector<double>& speeds, double rpm) {
    const size_t above =
        size_t(std::lower_bound(speeds.begin(), speeds.end(), rpm) - speeds.begin());
    if (above == speeds.size())
        return above - 1;
    // A tie goes to the lower speed: 2500 between 2000 and 3000 gives 2000's index.
    return above > 0 && rpm - speeds[above - 1] <= speeds[above] - rpm ? above - 1 : above;
}

// The volume is read off the charge-air model at the request's first speed, or at 1000 rpm where
// it has none.
double displacementLitres(const SweepRequest& r) {
    return computeChargeAir(inputsAt(r, r.speeds.empty() ? 1000 : r.speeds.front())).model.vol.cc /
           ccPerLitre;
}

// A run that stopped, put to the option that would let it through: the volume or the
// rotor whose state left the physical, or the step that stepped over it.
OptionFault runFault(const SpoolRequest& s, const std::string& mapName, const SpoolTrace& trace) {
    const Option blamed = trace.leftState == SpoolState::charge    ? Option::chargeVolume
                          : trace.leftState == SpoolState::exhaust ? Option::exhaustVolume
                          : trace.leftState == SpoolState::shaft   ? Option::inertia
                          : trace.leftState == SpoolState::start   ? Option::spoolFromPsi
                          : s.ramp                                 ? Option::ramp
                                                                   : Option::spoolAt;
    std::string reason = quotedForMessage(mapName) + ": " + trace.fault;
    // Only a volume or the rotor gets the advice of a larger value or a shorter step; a bad start
    // or a run with no state named gives the bare reason.
    if (trace.leftState != SpoolState::none && trace.leftState != SpoolState::start)
        reason += std::string(": a larger ") + optionName(blamed) + " or a shorter " +
                  optionName(Option::spoolStepMs);
    return {optionName(blamed), "", reason, false};
}

} // namespace

SweepRequest steadyRequest(const SweepRequest& request) {
    SweepRequest steady = request;
    steady.speeds = steadySpeeds(request.spool);
    return steady;
}

// True as soon as one compressor has vane maps: runSpools then reads the vane position from the
// turbine of the target rows.
bool targetsNeedTurbine(const LoadedMaps& maps) {
    for (size_t m = 0; m < maps.compressors.size(); ++m)
        if (vaneMapsFor(maps, m))
            return true;
    return false;
}

SpoolRuns runSpools(const SweepRequest& request, const LoadedMaps& maps, const SweepTable& targets,
                    TracedMemo* traced) {
    SpoolRuns out;
    const SpoolRequest& s = request.spool;
    if (!s.asked())
        return out;
    const SweepRequest steady = steadyRequest(request);
    const size_t perMap = steady.speeds.size();
    const double litres = displacementLitres(steady);
    for (size_t m = 0; m < maps.compressors.size(); ++m) {
        const CompressorMap& map = maps.compressors[m];
        SpoolRun run;
        run.mapName = map.name;
        // An inertia in the request goes before the one the map's file states.
        run.inertiaKgM2 = std::isfinite(s.inertiaKgM2) ? s.inertiaKgM2 : map.inertiaKgM2;
        // Written as a negated comparison so that NaN, an inertia stated nowhere, is caught as
        // well as zero and below.
        if (!(run.inertiaKgM2 > 0)) {
            out.fault = {optionName(Option::inertia), "",
                         "the rotor's inertia is needed for " + quotedForMessage(map.name) +
                             ": give it (1e-5 to 1e-4 kg m2 for car turbos) or use a compressor "
                             "table that states its \"Polar inertia\"",
                         false};
            return out;
        }
        for (size_t k = 0; k < perMap; ++k) {
            const SweepRow& row = targets.rows[m * perMap + k];
            run.steadyRpm.push_back(row.inputs.rpm);
            // An unreachable power target leaves NaN, which the interpolation carries into the
            // targets on both sides of that speed.
            run.askedPsi.push_back(!row.unreachable() ? row.match.air.boostPsi : NAN);
        }
        const VaneMaps* vanes = vaneMapsFor(maps, m);
        const TurbineMap* turbine = turbineMapFor(maps, m);
        SpoolSetup setup;
        setup.compressor = &map;
        setup.traced = traced;
        setup.afr = request.afr;
        setup.backPsi = request.turbine.backPsi;
        setup.mapEfficiencyFactor = request.turbine.efficiencyFactor;
        setup.inertiaKgM2 = run.inertiaKgM2;
        // Volumes not given scale with the engine's displacement.
        setup.chargeVolumeL =
            std::isfinite(s.chargeVolumeL) ? s.chargeVolumeL : defaultChargeVolumes * litres;
        setup.exhaustVolumeL =
            std::isfinite(s.exhaustVolumeL) ? s.exhaustVolumeL : defaultExhaustVolumes * litres;
        setup.frictionW = s.frictionW;
        setup.gateSpringPsi = run.gateSpringPsi = s.gateSpringPsi;
        setup.stepS = s.stepMs / 1000;
        // A step run is a ramp that stands still: both ends at the one speed and a rate of 0.
        setup.fromRpm = s.ramp ? s.fromRpm : s.atRpm;
        setup.toRpm = s.ramp ? s.toRpm : s.atRpm;
        setup.rpmPerS = s.ramp ? s.rpmPerS : 0;
        setup.durationS = longestSettleSeconds;
        // Needs the exhaust volume set above, given or default.
        setup.wall = exhaustWallOf(litres, setup.exhaustVolumeL,
                                   std::isfinite(s.exhaustWallKg) ? s.exhaustWallKg
                                                                  : wallKgPerLitre * litres);
        // Vanes move during the run only where their position is solved; otherwise they follow the
        // position in each target.
        if (vanes && request.turbine.vaneSolved) {
            setup.movingVanes = vanes;
            setup.vaneTravelPerS = s.vaneTravelPerS;
        }
        setup.fromPsi = s.fromPsi;
        setup.fromExhaustF = s.fromExhaustF;
        const bool turbineFromMap =
            request.turbine.efficiencyFromMap || request.turbine.efficiency.points.empty();
        const std::vector<double>& speeds = run.steadyRpm;
        // Most of what this uses is captured by reference, run's speeds and boosts among it, so it
        // may be called only while this pass of the loop lasts: runSpool has to finish before run
        // is moved into the results.
        setup.targetAt = [&, vanes, turbine](double rpm) {
            SpoolTarget at;
            at.in = inputsAt(request, rpm);
            at.boostPsi = between(speeds, run.askedPsi, rpm);
            at.turbineInletF = request.turbine.inletF.at(rpm);
            at.turbineEfficiencyPct = turbineFromMap ? NAN : request.turbine.efficiency.at(rpm);
            if (vanes) {
                // The vane position comes from the nearest steady row, not from between two, and
                // falls back to the table's first position where that row has none.
                const SweepRow& nearest = targets.rows[m * perMap + nearestIndex(speeds, rpm)];
                at.vane = std::isfinite(nearest.turbine.vane) ? nearest.turbine.vane
                                                              : vanes->positions.front();
                at.turbine = atVane(*vanes, at.vane);
            } else {
                at.turbine = oneMap(*turbine);
            }
            return at;
        };
        run.trace = runSpool(setup);
        // The stopped run is left out, while the runs of the maps before it stay in the result
        // beside the fault.
        if (!run.trace.fault.empty()) {
            out.fault = runFault(s, map.name, run.trace);
            return out;
        }
        out.runs.push_back(std::move(run));
    }
    return out;
}

// Takes a table with the same maps and speeds as the runs: with 3 speeds, speed 2 of map 1 is row
// 5. The values are appended, so a second call would double the list.
void addGateShutBoost(SpoolRuns& runs, const SweepTable& steadyRows) {
    if (runs.runs.empty())
        return;
    const size_t perMap = runs.runs.front().steadyRpm.size();
    for (size_t m = 0; m < runs.runs.size(); ++m)
        for (size_t k = 0; k < perMap; ++k)
            runs.runs[m].gateShutPsi.push_back(steadyRows.rows[m * perMap + k].turbine.gateShutPsi);
}

// The times keep the order of the runs, and a run that never got to 90 % passes on its NaN.
std::vector<MapSpoolTime> spoolTimes(const SpoolRuns& runs) {
    std::vector<MapSpoolTime> times;
    for (const SpoolRun& run : runs.runs)
        times.push_back({run.mapName, run.trace.timeTo90S});
    return times;
}
