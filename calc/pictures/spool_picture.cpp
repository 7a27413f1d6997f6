#include "pictures/spool_picture.h"

#include "model/units.h"
#include "pictures/engine_caption.h"
#include "pictures/spool_plot.h"
#include "pictures/svg_plot.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a step's boost has settled: after the last step at which it lies more than this
// share (of at least 1 psi) from where the run ends (surging or not: a surge to the end
// is named on the chart).
const double settledBoostShare = 0.02;
// The time axis runs this far past where the boost settles (and past the time to 90 %),
// and at least this long, s.
const double roomAfterSettled = 1.5, roomAfter90 = 1.25, shortestTimeAxisS = 0.2;
// Surge stretches closer than this share of the run apart are named as one episode.
const double surgeEpisodeGap = 0.02;

double boostSettledS(const SpoolTrace& t) {
    const double end = t.steps.back().boostPsi;
    double settled = 0;
    for (const SpoolStep& step : t.steps)
        if (std::fabs(step.boostPsi - end) > settledBoostShare * std::max(1.0, std::fabs(end)))
            settled = step.timeS;
    return settled;
}

SpoolCurve curveOf(const std::string& name, const std::string& ink, const char* dash,
                   double width = spoolLineWidth, bool onRight = false) {
    SpoolCurve c;
    c.name = name, c.ink = ink, c.dash = dash, c.width = width, c.onRight = onRight;
    return c;
}

// "0.37 s · 13.5 psi · shaft 120 400 rpm": what the window reads out at a step.
std::string spoolReadout(const SpoolStep& step, bool metric) {
    return fixedNumber(step.timeS, 2) + " s \u00b7 " +
           (metric ? fixedNumber(step.boostPsi / psiPerBar, 2) + " bar"
                   : fixedNumber(step.boostPsi, 1) + " psi") +
           " \u00b7 shaft " + groupedRpm(step.shaftRpm, 100) + " rpm";
}

} // namespace

std::string spoolPicture(const SweepRequest& request, const SpoolRuns& spool, PanelSize size,
                         bool engineInCaption, std::vector<DrawnLine>* lines) {
    const SpoolRequest& s = request.spool;
    const bool metric = request.units == Units::metric;
    const double scale = metric ? 1 / psiPerBar : 1;
    const std::string unit = metric ? "bar" : "psi";
    SpoolChart chart;
    chart.xFrom = s.ramp ? std::floor(s.fromRpm / 500) * 500 : 0;
    chart.xTo = s.ramp ? s.toRpm : shortestTimeAxisS;
    chart.cutAtTop = s.ramp;
    chart.yTo = 0;
    bool surged = false;
    // One map's lines in its colour; the legend names each kind of line once, drawn as it
    // is drawn: in the map's colour where there is one, else in a grey every map shares.
    const std::string kindInk = spool.runs.size() == 1 ? overlayInk(0) : spoolKindInk;
    std::vector<SpoolCurve> surges, shafts;
    std::vector<std::pair<std::string, std::vector<std::pair<double, double>>>> episodes;
    for (size_t m = 0; m < spool.runs.size(); ++m) {
        const SpoolRun& run = spool.runs[m];
        const SpoolTrace& t = run.trace;
        const std::vector<SpoolStep>& steps = t.steps;
        auto xOf = [&](const SpoolStep& step) { return s.ramp ? step.engineRpm : step.timeS; };
        if (!s.ramp)
            chart.xTo = std::max(
                chart.xTo,
                std::min(steps.back().timeS,
                         std::max(roomAfterSettled * boostSettledS(t),
                                  roomAfter90 * (std::isfinite(t.timeTo90S) ? t.timeTo90S : 0))));
        SpoolCurve boost = curveOf(run.mapName, overlayInk(m), nullptr);
        SpoolCurve shaft = curveOf("", overlayInk(m), spoolShaftDash, spoolShaftWidth, true);
        const size_t every =
            std::max<size_t>(1, (steps.size() + mostChartPoints - 1) / mostChartPoints);
        for (size_t i = 0; i < steps.size(); i += every) {
            boost.points.push_back({xOf(steps[i]), steps[i].boostPsi * scale});
            boost.readouts.push_back(spoolReadout(steps[i], metric));
            shaft.points.push_back({xOf(steps[i]), steps[i].shaftRpm});
        }
        const SpoolStep& last = steps.back();
        boost.points.push_back({xOf(last), last.boostPsi * scale});
        boost.readouts.push_back(spoolReadout(last, metric));
        shaft.points.push_back({xOf(last), last.shaftRpm});
        for (const auto& [x, y] : boost.points)
            chart.yTo = std::max(chart.yTo, y);
        SpoolCurve asked = curveOf("", overlayInk(m), spoolAskedDash);
        if (s.ramp) {
            SpoolCurve shut = curveOf("", overlayInk(m), spoolGateShutDash);
            for (size_t k = 0; k < run.steadyRpm.size(); ++k) {
                shut.points.push_back({run.steadyRpm[k], run.gateShutPsi[k] * scale});
                asked.points.push_back({run.steadyRpm[k], run.askedPsi[k] * scale});
                if (std::isfinite(run.askedPsi[k]))
                    chart.yTo = std::max(chart.yTo, run.askedPsi[k] * scale);
            }
            chart.curves.push_back(std::move(shut));
        } else {
            asked.points = {{0, run.askedPsi.front() * scale},
                            {last.timeS, run.askedPsi.front() * scale}};
        }
        chart.curves.push_back(std::move(boost));
        chart.curves.push_back(std::move(asked));
        shafts.push_back(std::move(shaft));
        if (std::isfinite(t.timeTo90S))
            chart.marks.push_back({s.ramp ? t.rpmAt90 : t.timeTo90S,
                                   "90 % at " + (s.ramp ? fixedNumber(t.rpmAt90, 0) + " rpm (" +
                                                              fixedNumber(t.timeTo90S, 1) + " s)"
                                                        : fixedNumber(t.timeTo90S, 2) + " s"),
                                   overlayInk(m)});
        // Where the compressor surges its boost is no answer: those stretches are marked
        // over the line in the surge zone's colour; each episode is named with its times,
        // stretches closer than surgeEpisodeGap of the run apart making one (a run riding
        // the surge line is in and out of it).
        SpoolCurve surge = curveOf("", zoneColour(MapZone::surge), nullptr, spoolSurgeWidth);
        const double gapS = surgeEpisodeGap * steps.back().timeS;
        double episodeFrom = NAN, episodeTo = NAN, surgeFrom = NAN;
        std::vector<std::pair<double, double>> episodePoints;
        auto endEpisode = [&] {
            if (std::isfinite(episodeFrom))
                episodes.push_back({"surge " + fixedNumber(episodeFrom, 2) + "\u2013" +
                                        fixedNumber(episodeTo, 2) + " s",
                                    episodePoints});
            episodeFrom = NAN;
            episodePoints.clear();
        };
        auto endStretch = [&](double to) {
            if (!surge.points.empty()) {
                const double from = surgeFrom;
                if (std::isfinite(episodeFrom) && from - episodeTo > gapS)
                    endEpisode();
                if (std::isnan(episodeFrom))
                    episodeFrom = from;
                episodePoints.insert(episodePoints.end(), surge.points.begin(), surge.points.end());
                episodeTo = to;
                surges.push_back(surge);
                surged = true;
            }
            surge.points.clear();
        };
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].compressorZone != MapZone::surge) {
                endStretch(i > 0 ? steps[i - 1].timeS : 0);
                continue;
            }
            if (surge.points.empty())
                surgeFrom = steps[i].timeS;
            // Thinned as the line is, each stretch keeps its first and last step.
            if (i % every == 0 || surge.points.empty() || i + 1 == steps.size() ||
                steps[i + 1].compressorZone != MapZone::surge)
                surge.points.push_back({xOf(steps[i]), steps[i].boostPsi * scale});
        }
        endStretch(steps.back().timeS);
        endEpisode();
    }
    for (SpoolCurve& c : surges)
        chart.curves.push_back(std::move(c));
    // Each episode named over the middle of what the chart shows of it.
    for (const auto& [text, points] : episodes) {
        std::vector<std::pair<double, double>> shown;
        for (const auto& p : points)
            if (p.first <= chart.xTo)
                shown.push_back(p);
        if (!shown.empty())
            chart.notes.push_back({shown[shown.size() / 2].first, shown[shown.size() / 2].second,
                                   text, zoneColour(MapZone::surge)});
    }
    for (SpoolCurve& c : shafts)
        chart.curves.push_back(std::move(c));
    // The legend's entries for the kinds of line, drawn on no line of their own.
    chart.curves.push_back(curveOf("asked", kindInk, spoolAskedDash));
    if (s.ramp)
        chart.curves.push_back(curveOf("gate shut, steady", kindInk, spoolGateShutDash));
    if (surged)
        chart.curves.push_back(
            curveOf("in surge", zoneColour(MapZone::surge), nullptr, spoolSurgeWidth));
    chart.curves.push_back(
        curveOf("shaft speed (right)", kindInk, spoolShaftDash, spoolShaftWidth));
    const std::string run = s.ramp ? "ramp " + formatNumber(s.fromRpm) + "\u2013" +
                                         formatNumber(s.toRpm) + " rpm at " +
                                         formatNumber(s.rpmPerS) + " rpm/s"
                                   : "full throttle at " + formatNumber(s.atRpm) + " rpm";
    chart.xLabel = s.ramp ? "Engine speed (rpm)" : "Time (s)";
    chart.yLabel = "Outlet boost (" + unit + ")";
    chart.rightLabel = "Shaft speed (rpm)";
    chart.caption = engineInCaption ? engineCaption(request) + "; " + run : run;
    return spoolChartSvg(chart, size, lines);
}
