// An SVG plot of a compressor operating line, pressure ratio against corrected mass
// flow, one marker per engine speed; laid on the compressor's map when there is one.
#ifndef BRENVIK_CALC_SVG_PLOT_H
#define BRENVIK_CALC_SVG_PLOT_H

#include "model/compressor_map.h"
#include "pictures/drawn.h"
#include "pictures/operating_point.h"

#include <cmath>
#include <string>
#include <vector>

// One frame for several maps and their lines, so that side by side they share their
// flow and pressure-ratio axes and a glance compares them.
PlotFrame sharedFrameFor(const std::vector<std::vector<OperatingPoint>>& lines,
                         const std::vector<CompressorMap>& maps, const PictureLog* log = nullptr,
                         PanelSize size = {});

// A map's chart's frame: the shared one, narrowed for the legend beside the plot where
// in every corner it would cover an operating or logged point.
PlotFrame mapChartFrame(const PlotFrame& shared, const std::vector<OperatingPoint>& points,
                        const CompressorMap& map, const PictureLog* log, size_t logPanel,
                        const ChartLines& asked = {});
// The same for overlaid maps' one chart.
PlotFrame overlaidFrame(const std::vector<std::vector<OperatingPoint>>& lines,
                        const std::vector<CompressorMap>& maps, const PictureLog* log,
                        PanelSize size, const ChartLines& asked = {});

// The flow axis's title names the flow's unit (and its reference); a caption over the
// chart says what it shows, so that a picture posted alone is understood.
std::string operatingLineSvg(const std::vector<OperatingPoint>& points, const CompressorMap* map,
                             const std::string& flowLabel, const PlotFrame& frame,
                             const std::string& caption, PictureParts* parts = nullptr,
                             const PictureLog* log = nullptr, size_t logPanel = 0,
                             const ChartLines& asked = {});

// Several maps on one chart, each map's outline and operating line in a colour of its
// own, with a legend.
std::string mapsOverlaidSvg(const std::vector<std::vector<OperatingPoint>>& lines,
                            const std::vector<CompressorMap>& maps, const std::string& flowLabel,
                            const std::string& caption, PictureParts* parts = nullptr,
                            const PictureLog* log = nullptr, PanelSize size = {},
                            const ChartLines& asked = {});

#endif
