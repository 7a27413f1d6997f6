#include "log_files/log_data.h"

const LogChannel* LogData::channel(LogKind kind) const {
    for (const LogChannel& c : channels)
        if (c.kind == kind)
            return &c;
    return nullptr;
}
