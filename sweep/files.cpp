/*
 * Puts content in place through a temporary file named after the process, renamed over the target.
 */
#include "files.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

bool writeWhole(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << content;
        // Closing flushes the buffered bytes, so a full disk shows in the state tested next.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
