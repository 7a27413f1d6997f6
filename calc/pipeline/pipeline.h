// One way from a request to its answers, for both programs: the request read from its
// words, its maps, turbines and log loaded through a file source, the turbine's factor
// fitted where asked; then the rows, the spool runs and the ranking, or a map's speed
// line by itself. What was asked, what was loaded and what was fitted travel apart.
#ifndef BRENVIK_CALC_PIPELINE_H
#define BRENVIK_CALC_PIPELINE_H

#include "logged_points/log_points.h"
#include "map_files/loaded_maps.h"
#include "model/traced_compressor.h"
#include "output/output.h"
#include "pipeline/file_source.h"
#include "request/request.h"
#include "rows/sweep.h"
#include "rows/turbine_fit.h"
#include "spool/spool_runs.h"

#include <string>
#include <vector>

// What a request asks for: its help or version text, one map's speed line, or the match.
enum class MatchJob { help, version, speedLine, logTable, match };

struct PreparedMatch {
    MatchJob job = MatchJob::match;
    SweepRequest asked; // as its words give it, and a lenient preparation bent it
    LoadedMaps maps;    // its compressor and turbine maps, loaded
    MeasuredLog log;    // its log, read and measured on the maps; no path: none
    FittedFactor fit;   // the turbine's efficiency factor, where fitted to the log
    // What the rows are worked out from: the request as asked, with the VE the log
    // measured and the fitted factor where they were asked for.
    SweepRequest used;
    OptionFault fault; // the first fault met; what comes after it is not loaded
    // What a lenient preparation did to the request as its words gave it (see Leniency).
    bool vanesListed = false;          // the first turbine map's positions were looked for
    std::vector<double> vanePositions; // its vane positions; none without vanes
    double vaneTaken = NAN;            // the lowest position, taken where none was asked
    std::string leftOutMapFault;       // why the first map left out did not load
};

// Where a window bends a request to its files instead of refusing it as brenvik-sweep does.
struct Leniency {
    // A variable-vane table of several positions, none asked, is read at its lowest.
    bool lowestVane = false;
    // A map that does not load while another does is left out, with its own turbine map.
    bool leaveOutFaultyMaps = false;
    // A log's every point is kept, to be drawn, whatever the request writes.
    bool keepLogPoints = false;
};

// Reads the words, loads the maps, turbines and log they name through the file source and
// fits what is fitted; a speed line's job loads its maps alone.
PreparedMatch prepareMatch(const std::vector<GivenOption>& given, const FileSource& files,
                           Leniency lenient = Leniency());

// The answers to a prepared match without a fault.
struct MatchAnswers {
    SweepTable table; // the rows and the maps' ranking, the spool runs' times in it
    SpoolRuns spool;  // with a run asked, one on each map; its fault where one failed
    CellTable speedLine;
    OptionFault fault; // a speed line the map says nothing about
};

// The match's rows, spool runs and ranking, or its speed line. With a memo, the spool runs
// read the maps' lines traced before, and keep those traced now. Where a run is asked, the
// rows are worked out on a thread of their own while the runs go.
// For --log-table: the log as read, every channel of it, from the disk.
LogTable logAsRead(const std::string& logPath);

MatchAnswers runMatch(const PreparedMatch& prepared, TracedMemo* traced = nullptr);

#endif
