#pragma once

#include <atomic>
#include <functional>

// Runs work(thread, i) for i in 0..count-1 on the given number of threads (numbered from 0, the
// calling thread being 0), handing out chunks of chunk items in turn; stops handing out when
// cancel is set. Which thread takes which item must not matter to the results: each i writes
// its own place.
void ParallelFor(int count, int threads, const std::atomic<bool>* cancel, int chunk,
                 const std::function<void(int, int)>& work);

// The number of threads to use: asked when positive, else one per processor.
int ThreadCount(int asked = 0);
