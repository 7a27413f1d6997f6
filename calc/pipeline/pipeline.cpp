/*
 * Turns option words into a prepared match and a prepared match into its answers. prepareMatch
 * works in a fixed order, each step using what the ones before it left, and returns at the first
 * fault. It changes `asked` only in the lenient steps, then copies it to `used`, which takes the
 * log's VE and the fitted factor. runMatch reads the prepared match without changing it, which
 * lets its threads share the request and maps.
 */
#include "pipeline/pipeline.h"

#include "log_files/log_file.h"
#include "output/speed_line_output.h"
#include "rows/own_thread.h"
#include "text_and_files/text.h"

#include <cmath>

namespace {

// The lowest vane position taken where a variable-vane table of several has none asked.
void takeLowestVane(PreparedMatch& out, const FileSource& files) {
    TurbineRequest& turbine = out.asked.turbine;
    out.vanesListed = true;
    if (turbine.mapPaths.empty())
        return;
    // The positions are asked for with no vane chosen, on a copy, so that the request's own choice
    // stays as it was.
    TurbineFileDefaults listing = turbine.defaults;
    listing.hasVane = false;
    out.vanePositions = files.turbineMap(turbine.mapPaths.front(), listing).vanes.positions;
    // The positions found are kept for the caller even where nothing is taken: with fewer than two
    // there is no choice to make, and a vane asked for stands.
    if (out.vanePositions.size() < 2 || turbine.defaults.hasVane)
        return;
    // Relies on the positions being listed in rising order: of 20, 40 and 60 it takes 20.
    out.vaneTaken = out.vanePositions.front();
    turbine.defaults.hasVane = true;
    turbine.defaults.vane = out.vaneTaken;
}

// The maps that load, where at least one does, and their own turbine maps.
void leaveOutFaultyMaps(PreparedMatch& out, const FileSource& files) {
    SweepRequest& r = out.asked;
    std::vector<std::string> good, goodTurbines;
    // Equal counts mean each map has its own turbine. If the second of three pairs does not load,
    // both its paths go; a single turbine map shared by three stays.
    const bool paired = r.turbine.mapPaths.size() == r.mapPaths.size();
    for (size_t i = 0; i < r.mapPaths.size(); ++i) {
        const MapLoad load = files.compressorMap(r.mapPaths[i], r.mapDefaults);
        if (load.fault.empty()) {
            good.push_back(r.mapPaths[i]);
            if (paired)
                goodTurbines.push_back(r.turbine.mapPaths[i]);
        } else if (out.leftOutMapFault.empty()) {
            out.leftOutMapFault = load.fault;
        }
    }
    // With every map good there is nothing to drop; with none good the request is left whole, so
    // that loadMaps meets the fault and reports it.
    if (good.empty() || good.size() == r.mapPaths.size()) {
        out.leftOutMapFault.clear();
        return;
    }
    r.mapPaths = good;
    if (paired)
        r.turbine.mapPaths = goodTurbines;
}

// Whether the request lists or draws a log's points one by one, not only averaged.
bool listsLogPoints(const SweepRequest& r) {
    return !r.log.csvPath.empty() || r.format == OutputFormat::json || !r.svgPath.empty() ||
           !r.pngPath.empty();
}

} // namespace

PreparedMatch prepareMatch(const std::vector<GivenOption>& given, const FileSource& files,
                           Leniency lenient) {
    PreparedMatch out;
    RequestRead read = readRequest(given);
    out.asked = std::move(read.request);
    // Looked at before the fault, so help or version is answered even when another option is
    // wrong.
    if (out.asked.help || out.asked.version) {
        out.job = out.asked.help ? MatchJob::help : MatchJob::version;
        return out;
    }
    out.fault = read.fault;
    if (isFault(out.fault))
        return out;
    if (lenient.lowestVane)
        takeLowestVane(out, files);
    if (lenient.leaveOutFaultyMaps)
        leaveOutFaultyMaps(out, files);
    const SweepRequest& asked = out.asked;
    // Copied after the lenient steps, so their changes are in both requests; what is measured or
    // fitted later goes into this one alone.
    out.used = asked;
    // A speed line asked for goes before a log table when the request has both.
    out.job = !std::isnan(asked.speedLineRpm) ? MatchJob::speedLine
              : !asked.log.tablePath.empty()  ? MatchJob::logTable
                                              : MatchJob::match;
    if (out.job == MatchJob::logTable) // the log by itself, read when it is written back
        return out;
    out.fault = loadMaps(asked, files.compressorMap, out.maps);
    if (isFault(out.fault))
        return out;
    out.fault = loadTurbines(asked, files.turbineMap, out.maps);
    if (isFault(out.fault) || out.job == MatchJob::speedLine)
        return out;
    out.fault = loadLog(asked, out.maps, files.log, lenient.keepLogPoints || listsLogPoints(asked),
                        out.log);
    if (isFault(out.fault))
        return out;
    // Must come before the fit, which works from `used` and so has to see the measured VE.
    if (asked.log.veFromLog)
        out.used.volEff = out.log.measuredVe;
    out.fault = fitEfficiencyFactor(out.used, out.maps, out.log, out.fit);
    if (isFault(out.fault))
        return out;
    if (out.fit.fitted)
        out.used.turbine.efficiencyFactor = out.fit.factor;
    return out;
}

namespace {

MatchAnswers speedLineOf(const PreparedMatch& prepared) {
    MatchAnswers out;
    const SweepRequest& r = prepared.asked;
    const LoadedMaps& maps = prepared.maps;
    // Only the first map is read, and a turbine map only where no compressor map is loaded.
    out.speedLine = maps.compressors.empty()
                        ? turbineSpeedLine(maps.turbines.front(), r.speedLineRpm)
                        : compressorSpeedLine(maps.compressors.front(), r.speedLineRpm);
    if (out.speedLine.rows.empty())
        out.fault = {optionName(Option::speedLine), formatNumber(r.speedLineRpm),
                     "the map says nothing at this speed (above its highest speed line and its "
                     "speed limit, or no speed lines)",
                     true};
    return out;
}

} // namespace

// Every job but the speed line is taken as a match, so help, version and the log table are for the
// caller to handle beforehand.
MatchAnswers runMatch(const PreparedMatch& prepared, TracedMemo* traced) {
    if (prepared.job == MatchJob::speedLine)
        return speedLineOf(prepared);
    MatchAnswers out;
    const SweepRequest& r = prepared.used;
    const LoadedMaps& maps = prepared.maps;
    if (!r.spool.asked()) {
        out.table = computeSweep(r, maps);
        return out;
    }
    std::future<SweepTable> rows = onOwnThread([&] { return computeSweep(r, maps); });
    // A run's targets, and the gate-shut boost beside it from the rows with the turbine:
    // where the targets go without it, those rows on a thread of their own.
    const SweepRequest steady = steadyRequest(r);
    std::future<SweepTable> gateShutRows;
    if (!targetsNeedTurbine(maps))
        gateShutRows = onOwnThread([&] { return computeSweep(steady, maps); });
    // A copy, as the other thread may still be reading `steady`. With that thread at work the
    // targets leave the turbine out; otherwise they are worked out with it and serve as the
    // gate-shut rows too.
    SweepRequest targetsRequest = steady;
    targetsRequest.turbine.given = !gateShutRows.valid();
    const SweepTable targets = computeSweep(targetsRequest, maps);
    out.spool = runSpools(r, maps, targets, traced);
    if (!isFault(out.spool.fault))
        addGateShutBoost(out.spool, gateShutRows.valid() ? gateShutRows.get() : targets);
    // Without a valid future the rows are worked out here instead.
    out.table = rows.valid() ? rows.get() : computeSweep(r, maps);
    // Comes last, as it needs both the finished rows and the runs' times.
    rankBySpool(out.table, spoolTimes(out.spool));
    return out;
}

LogTable logAsRead(const std::string& logPath) {
    return readLogTableFile(logPath);
}
