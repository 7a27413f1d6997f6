// Fuzz target: engine logs as loggers, spreadsheets and hostile senders save them.
// Whatever the bytes, reading ends with the channels found or one message that holds
// no raw control character and no invalid UTF-8; the points measured from what is read
// are boosted, and a failed measure says why, as safely.
#include "log_files/log_file.h"
#include "logged_points/log_points.h"
#include "text_and_files/text.h"

#include "fuzz_args.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Some runs name a channel by hand, from the first line of the bytes.
    std::vector<LogColumnPick> picks;
    LogColumnPick pick;
    if (size % 3 == 0 && parseLogColumnPick(text.substr(0, text.find('\n')), pick).empty())
        picks.push_back(pick);
    // The whole log as read, every channel: its columns as long as each other, written
    // back without a raw control character in a name.
    const LogTable table = readLogTable(text, "fuzz.log");
    if (!table.fault.empty() && !safeToShow(table.fault))
        std::abort();
    for (const std::vector<double>& column : table.columns)
        if (column.size() != table.columns.front().size() ||
            (!table.timeS.empty() && table.timeS.size() != column.size()))
            std::abort();
    if (table.names.size() != table.columns.size() || table.units.size() != table.names.size())
        std::abort();
    const LogRead read = readLogText(text, "fuzz.log", picks);
    if (!read.fault.empty()) {
        if (!safeToShow(read.fault))
            std::abort();
        return 0;
    }
    const LogData& log = read.data;
    if (!log.channel(LogKind::rpm) || !log.channel(LogKind::manifold))
        std::abort(); // a log is read only with its speed and pressure
    for (const std::vector<double>& values : log.values)
        if (values.size() != log.lines.size())
            std::abort();
    RequestRead request = readRequest({{"--cc", "2000"},
                                       {"--rpm", "2000:7000:500"},
                                       {"--ve", "90"},
                                       {"--psi", "15"},
                                       {"--temp-c", "25"},
                                       {"--turbo-eff", "72"},
                                       {"--drop-psi", "1"},
                                       {"--log", "fuzz.log"}});
    MeasuredLog measured;
    // Measured as it streams, each row as it is read.
    const OptionFault fault = loadLog(
        request.request, LoadedMaps(),
        [&](const std::string&, const std::vector<LogColumnPick>& p, const LogRows& rows) {
            return readLogText(text, "fuzz.log", p, rows);
        },
        true, measured);
    if (isFault(fault) && !safeToShow(describe(fault)))
        std::abort();
    if (!isFault(fault) && measured.pointCount != measured.points.size())
        std::abort();
    for (size_t pass = 0; pass < measured.passes(); ++pass)
        for (size_t k = 0; k < measured.points.size(); ++k)
            if (!(measured.air(pass, k).pressureRatio >= 1))
                std::abort(); // only boosted rows are points
    return 0;
}
