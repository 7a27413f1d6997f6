// Work on a thread of its own, for what shares nothing with the caller's but what both
// only read.
#ifndef BRENVIK_CALC_OWN_THREAD_H
#define BRENVIK_CALC_OWN_THREAD_H

#include <future>
#include <system_error>

// `work` begun on a thread of its own; an empty future (not valid) where no thread is to
// be had, for the caller to do the work itself. Its result, or what it threw, comes with
// the future's get(); a future left waits for the work as it goes.
template <class Work> auto onOwnThread(Work work) -> std::future<decltype(work())> {
    try {
        return std::async(std::launch::async, std::move(work));
    } catch (const std::system_error&) {
        return {};
    }
}

#endif
