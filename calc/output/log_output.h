// A log's measured points as rows (for CSV and JSON), and the table's block that sets
// them beside the calculation.
#ifndef BRENVIK_CALC_LOG_OUTPUT_H
#define BRENVIK_CALC_LOG_OUTPUT_H

#include "logged_points/log_points.h"
#include "output/output.h"
#include "rows/sweep.h"
#include "rows/turbine_fit.h"

#include <string>

// The CSV --log-csv writes: a row a point, in the log's order (each map's in turn).
std::string logCsv(const MeasuredLog& log, const std::vector<CompressorMap>& maps);
// The whole log as read, for --log-table: "time (s)", then a column a channel headed
// "NAME (UNIT)" (its name alone without a unit), then "marker", a marker's message in a
// row of its own before the row it stood before.
std::string logAsReadCsv(const LogTable& log);

// "log FILE: N points at full throttle", the points averaged at the sweep's speeds
// beside the calculated pressure ratio and flow and the difference in percent, then
// the channels used and the rows skipped; the factor fitted to the log's EMAP, if it was.
std::string renderLogBlock(const MeasuredLog& log, const SweepTable& table,
                           const SweepRequest& request, const FittedFactor& fit);

// The log as a JSON object: the file, the channels used (kind, name, unit) and the
// points.
std::string logJson(const MeasuredLog& log, const std::vector<CompressorMap>& maps);

// The channels used: kind, name and unit, as the block and JSON name them.
std::string channelText(const LogChannel& channel);

#endif
