// Reading an engine log as people save it: a table of channels over time, with a
// header row found among comments and notes, an optional units row, commas,
// semicolons or tabs, decimal commas, sparse rows. Only the channels a sweep uses are
// kept, found by name through the channel table or named by hand.
#ifndef BRENVIK_CALC_LOG_FILE_H
#define BRENVIK_CALC_LOG_FILE_H

#include "log_files/log_channels.h"
#include "log_files/log_data.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Each row handed on as it is read, none kept: the read gives the log's channels alone.
LogRead readLogText(std::string_view text, const std::string& path,
                    const std::vector<LogColumnPick>& picks, const LogRows& rows);
LogRead readLogFile(const std::string& path, const std::vector<LogColumnPick>& picks,
                    const LogRows& rows);
// Every row kept in the read's values.
LogRead readLogText(std::string_view text, const std::string& path,
                    const std::vector<LogColumnPick>& picks);
LogRead readLogFile(const std::string& path, const std::vector<LogColumnPick>& picks);

// The whole log as read, every channel of it, whatever its format.
LogTable readLogTable(std::string_view text, const std::string& path);
LogTable readLogTableFile(const std::string& path);

#endif
