// brenvik-sweep: command-line entry. All checks come before any output; every write
// is checked to the end.
#include "output/log_output.h"
#include "output/output.h"
#include "output/speed_line_output.h"
#include "output/spool_output.h"
#include "pictures/picture.h"
#include "pictures/svg_render.h"
#include "pipeline/pipeline.h"
#include "request/option_words.h"
#include "request/options_file.h"
#include "text_and_files/files.h"
#include "text_and_files/text.h"
#include "usage.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

// Returns the exit status as well as printing, so a caller can report and leave in one statement
// with return fail(...). The message goes to standard error, which keeps standard output for
// results alone.
int fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", sweepProgram, message.c_str());
    return 2;
}

// Standard output, checked: a full disk or closed pipe is a failure, not success.
int print(const std::string& text) {
    const std::string why = writeStream(stdout, text);
    if (!why.empty())
        return fail("standard output: " + why);
    return 0;
}

} // namespace

// Runs in stages that each return on the first fault: expand and read the words, prepare the
// request, calculate, build the files in memory, write them, and print the rows last. Each return
// here gives 0 for success or 2 for failure.
int main(int argc, char** argv) {
    if (argc == 1) {
        std::fputs(sweepShortUsageText().c_str(), stderr);
        return 2;
    }
    std::string fileError;
    // Options files are expanded before the words are read, so options from a file and typed ones
    // go through the same reading. The argv + 1 leaves out the program name.
    const std::vector<std::string> args = expandOptionsFiles(
        std::vector<std::string>(argv + 1, argv + argc), savedMatchPrograms, fileError);
    if (!fileError.empty())
        return fail(fileError);
    const OptionWords line = readOptionWords(args);
    if (!line.fault.empty())
        return fail(line.fault);
    const PreparedMatch prepared = prepareMatch(line.given, diskFiles());
    // Help and version are answered before the fault is looked at, so a fault in the prepared
    // request does not keep the user from the usage text.
    if (prepared.job == MatchJob::help)
        return print(sweepUsageText());
    if (prepared.job == MatchJob::version)
        return print(sweepVersionText());
    if (isFault(prepared.fault))
        return fail(describe(prepared.fault));
    // These are references into prepared, not copies, so prepared has to outlive every use of them
    // below.
    const SweepRequest& request = prepared.used;
    const LoadedMaps& maps = prepared.maps;
    const MeasuredLog& log = prepared.log;
    if (prepared.job == MatchJob::logTable) { // the log by itself, as read, written back
        const LogTable read = logAsRead(request.log.path);
        if (!read.fault.empty())
            return fail(std::string(optionName(Option::log)) + ": " + read.fault);
        const std::string why = writeWhole(request.log.tablePath, logAsReadCsv(read));
        if (!why.empty())
            return fail(std::string(optionName(Option::logTable)) + " " +
                        quotedName(request.log.tablePath) + ": " + why);
        return 0;
    }
    // This job prints its own table and returns here, so the picture size check and the output
    // files below do not apply to it.
    if (prepared.job == MatchJob::speedLine) {
        const MatchAnswers answers = runMatch(prepared);
        if (isFault(answers.fault))
            return fail(describe(answers.fault));
        return print(request.format == OutputFormat::csv ? cellTableCsv(answers.speedLine)
                                                         : speedLineText(answers.speedLine));
    }
    // Checked ahead of runMatch, so a size that cannot be drawn fails before the calculation. A
    // width of 800 and a height of 600 are quoted in the message as "800x600".
    const std::string sizeFault = pictureSizeFault(request, maps);
    if (!sizeFault.empty())
        return fail(std::string(optionName(Option::size)) + " \"" +
                    formatNumber(request.pictureWidth) + "x" + formatNumber(request.pictureHeight) +
                    "\": " + sizeFault);
    const MatchAnswers answers = runMatch(prepared);
    const SweepTable& table = answers.table;
    const SpoolRuns& spool = answers.spool;
    // Warnings leave the exit status alone. They come before the spool check, so they are shown
    // even when that fault ends the run.
    for (const std::string& warning : table.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", sweepProgram, warning.c_str());
    if (isFault(spool.fault))
        return fail(describe(spool.fault));
    // Every file is made before any is written; a file that cannot be written takes
    // the ones written before it away again.
    struct OutputFile {
        // Kept so that a failed write can name the option that asked for the file.
        Option option;
        std::string path, content;
    };
    std::vector<OutputFile> files;
    if (!request.svgPath.empty() || !request.pngPath.empty()) {
        // Drawn once for both formats: the PNG is converted from this SVG text, so a request for a
        // PNG alone still builds the SVG but does not write it.
        const std::string svg = sweepPicture(request, maps, table, nullptr, &log, &spool);
        if (!request.svgPath.empty())
            files.push_back({Option::svg, request.svgPath, svg});
        if (!request.pngPath.empty()) {
            std::string png;
            const std::string why = svgToPng(svg, png);
            if (!why.empty())
                return fail(std::string(optionName(Option::png)) + " " +
                            quotedName(request.pngPath) + ": " + why);
            files.push_back({Option::png, request.pngPath, png});
        }
    }
    if (!request.rankCsvPath.empty())
        files.push_back({Option::rankCsv, request.rankCsvPath, renderRankingCsv(table)});
    if (!request.log.csvPath.empty())
        files.push_back({Option::logCsv, request.log.csvPath, logCsv(log, maps.compressors)});
    if (!request.spool.csvPath.empty())
        files.push_back({Option::spoolCsv, request.spool.csvPath, cellTableCsv(spoolTable(spool))});
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string why = writeWhole(files[i].path, files[i].content);
        if (!why.empty()) {
            // If the third file fails, i is 2 and files 0 and 1 are removed. File i is left out
            // because writeWhole leaves nothing behind on failure.
            for (size_t j = 0; j < i; ++j)
                removeWritten(files[j].path);
            return fail(std::string(optionName(files[i].option)) + " " + quotedName(files[i].path) +
                        ": " + why);
        }
    }

    const bool logged = !log.path.empty();
    std::string rows;
    if (request.format == OutputFormat::csv)
        rows = renderCsv(table);
    else if (request.format == OutputFormat::json) {
        // The log and spool members are added only when asked for, so otherwise their keys are not
        // passed to the JSON at all.
        std::vector<JsonMember> more;
        if (logged)
            more.push_back({"log", logJson(log, maps.compressors)});
        if (request.spool.asked())
            more.push_back({"spool", spoolJson(spool)});
        rows = renderJson(table, std::move(more));
    } else
        rows = renderTable(table, request.allColumns, request.units) +
               (logged ? renderLogBlock(log, table, request, prepared.fit) : "") +
               renderSpoolBlock(spool, request);
    // Printed after the files are written because rows already sent to standard output cannot be
    // taken back, while files can still be removed.
    const int status = print(rows);
    if (status != 0) // all or nothing: the files go with the rows
        for (const OutputFile& file : files)
            removeWritten(file.path);
    return status;
}
