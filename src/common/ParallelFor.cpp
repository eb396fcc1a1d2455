/*
 * Spreads a loop over threads that take chunks from one shared atomic counter. The calling thread
 * works as thread 0 and joins every helper before it returns.
 */
#include "common/ParallelFor.h"

#include <algorithm>
#include <thread>
#include <vector>

void ParallelFor(int count, int threads, const std::atomic<bool>* cancel, int chunk,
                 const std::function<void(int, int)>& work)
{
    std::atomic<int> next{0};
    const auto run = [&](int thread)
    {
        for (;;)
        {
            // Cancel is checked only between chunks, so a chunk already started runs to its end.
            if (cancel && cancel->load(std::memory_order_relaxed))
                return;
            // fetch_add gives each chunk to one thread only. The counter may run past count, and
            // then the thread stops.
            const int start = next.fetch_add(chunk);
            if (start >= count)
                return;
            const int end = std::min(count, start + chunk);
            for (int i = start; i < end; ++i)
                work(thread, i);
        }
    };
    std::vector<std::thread> helpers;
    // No more threads than chunks: with count 10 and chunk 4 there are 3 chunks, so at most 2
    // helpers start.
    for (int t = 1; t < std::min(threads, (count + chunk - 1) / chunk); ++t)
        helpers.emplace_back(run, t);
    run(0);
    for (std::thread& helper : helpers)
        helper.join();
}

int ThreadCount(int asked)
{
    if (asked > 0)
        return asked;
    return std::max(1, int(std::thread::hardware_concurrency()));
}
