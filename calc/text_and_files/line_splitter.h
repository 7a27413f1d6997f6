// A text's lines one by one, without their CR LF, LF or CR, numbered from 1: no copy.
#ifndef BRENVIK_CALC_LINE_SPLITTER_H
#define BRENVIK_CALC_LINE_SPLITTER_H

#include <cstddef>
#include <string_view>

// Walks a text once, front to back, handing out views into the caller's buffer, which must outlive
// the splitter and its lines.
struct LineView {
    const char* begin;
    const char* end;
    size_t number; // from 1
    std::string_view text() const { return {begin, size_t(end - begin)}; }
};

class LineSplitter {
  public:
    explicit LineSplitter(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}
    bool next(LineView& line) {
        // A break at the very end starts no further line: "a\n" gives one line, an empty text
        // none.
        if (at_ >= end_)
            return false;
        const char* stop = at_;
        while (stop < end_ && *stop != '\n' && *stop != '\r')
            ++stop;
        line = {at_, stop, ++number_};
        at_ = stop;
        if (at_ < end_ && *at_ == '\r')
            ++at_;
        if (at_ < end_ && *at_ == '\n' && (at_ == stop || at_[-1] == '\r'))
            ++at_;
        return true;
    }

  private:
    const char* at_;
    const char* end_;
    size_t number_ = 0;
};

#endif
