// What tells a file changed: where it lies, its size and when it was written.
#ifndef BRENVIK_MATCH_FILE_STAMP_H
#define BRENVIK_MATCH_FILE_STAMP_H

#include <string>
#include <sys/stat.h>

struct FileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modifiedSeconds == o.modifiedSeconds && modifiedNanoseconds == o.modifiedNanoseconds;
    }
};

// False when the file cannot be looked at.
inline bool stampOf(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    stamp = {static_cast<unsigned long long>(info.st_dev),
             static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
             static_cast<long long>(info.st_mtim.tv_sec),
             static_cast<long long>(info.st_mtim.tv_nsec)};
    return true;
}

#endif
