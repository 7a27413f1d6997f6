// The sweep's picture: the operating line of each map, or the one line without a map.
#ifndef BRENVIK_CALC_PICTURE_H
#define BRENVIK_CALC_PICTURE_H

#include "pictures/svg_plot.h"
#include "pictures/turbine_plot.h"
#include "request/request.h"
#include "rows/sweep.h"

#include <string>
#include <vector>

// One compressor's operating line for each map (or the one line without a map):
// corrected flow against pressure ratio, the zone colouring its markers; flows in the
// picture's unit, at the maps' own reference where they all share one (else ours).
std::vector<std::vector<OperatingPoint>>
operatingLines(const SweepRequest& request, const LoadedMaps& loaded, const SweepTable& table);

// With turbine maps, each line's turbine operating points, flows in the picture's unit.
std::vector<std::vector<TurbineOperatingPoint>> turbineOperatingLines(const SweepRequest& request,
                                                                      const SweepTable& table);

// Where the picture puts its charts, in its pixels: each operating line's compressor
// chart (one place for all when overlaid) and, with turbine maps, each line's turbine
// chart.
struct PanelPlace {
    double x, y;
};
struct PictureLayout {
    double width = 0, height = 0;
    size_t rows = 1; // of charts
    PanelSize panel; // each chart's, the picture's size (--size) shared among them
    std::vector<PanelPlace> compressor; // one for each line
    std::vector<PanelPlace> turbine;    // one for each line, with turbine maps
};
PictureLayout pictureLayout(const SweepRequest& request, const LoadedMaps& loaded);

// The request the maps' charts are laid out by: a picture of a size asked that holds the
// boost in time too gives it a row below the maps' of the same height, within the size.
SweepRequest mapsPartOf(const SweepRequest& request, const LoadedMaps& loaded);

// Each chart of the picture, in reading order (a map's chart, then its turbine's), with
// a name a person chooses it by and its place in the layout.
struct PictureChart {
    std::string name; // "map gt2871.csv", "turbine t25.csv with gt2871.csv", "maps overlaid"
    PanelPlace at;
};
std::vector<PictureChart> pictureCharts(const SweepRequest& request, const LoadedMaps& loaded,
                                        const PictureLayout& layout);

// The least a chart is laid out in, in pixels: its texts keep their size.
const double smallestPanelWidth = 400, smallestPanelHeight = 300;
// The least width at which a map's chart has room for its usual legend (about 210
// pixels) beside a plot of 150, in pixels: a window shows charts side by side at first
// only where each gets this.
const double legendBesidePanelWidth = 500;
// "" where the picture's asked size (--size) gives each chart at least that, else why.
std::string pictureSizeFault(const SweepRequest& request, const LoadedMaps& loaded);

// Where the picture draws each row's compressor point, in its pixels (NaN where it
// draws none), with the log the picture shows.
struct MeasuredLog;
std::vector<PanelPlace> rowPositions(const SweepRequest& request, const LoadedMaps& loaded,
                                     const SweepTable& table, const MeasuredLog* log);
// The same in the charts' frames as the picture drew them (its parts' compressorFrames).
std::vector<PanelPlace> rowPositions(const SweepRequest& request, const LoadedMaps& loaded,
                                     const SweepTable& table, const std::vector<PlotFrame>& frames);
// The picture's flow unit, from lb/min: lb/min, or kg/s as makers' metric maps give it;
// the axis names the reference of the corrected flow.
double flowScale(const SweepRequest& request);

// And each row's turbine point on the turbine's chart; none without turbine maps.
// Each turbine chart's frame, as the picture lays them out.
std::vector<PlotFrame> turbineFrames(const SweepRequest& request, const LoadedMaps& loaded,
                                     const SweepTable& table);
std::vector<PanelPlace> turbineRowPositions(const SweepRequest& request, const LoadedMaps& loaded,
                                            const SweepTable& table);

// The request's maps with their flows in the picture's unit and reference.
std::vector<CompressorMap> pictureMaps(const SweepRequest& request, const LoadedMaps& loaded);

// The SVG picture --svg writes: on the map when there is one, maps side by side.
// With parts, the picture of the maps alone, and the lines in the parts.
// A log's measured points lie under the calculated line.
struct MeasuredLog;
// The log's points in the picture's unit and reference, for each map's panel, and its
// legend.
PictureLog pictureLog(const SweepRequest& request, const LoadedMaps& loaded,
                      const MeasuredLog& log);
// With spool runs, their chart under the maps', as wide as the picture.
struct SpoolRuns;
// Each spool run's path over its compressor map, in the picture's pixels, within the plot.
std::vector<DrawnLine> spoolPaths(const SweepRequest& request, const LoadedMaps& loaded,
                                  const SweepTable& table, const SpoolRuns& spool,
                                  const MeasuredLog* log);
std::string sweepPicture(const SweepRequest& request, const LoadedMaps& loaded,
                         const SweepTable& table, PictureParts* parts = nullptr,
                         const MeasuredLog* log = nullptr, const SpoolRuns* spool = nullptr);

#endif
