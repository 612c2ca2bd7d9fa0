/*
 * Measures how fast one consumer drains a CommandQueue while four threads post SetParameter
 * commands into it. Each iteration builds a fresh queue and starts the producers. It pops from the
 * queue's deque on the calling thread until every posted command is taken, then joins the threads,
 * so thread start and join fall inside the timing.
 */
#include "link/CommandQueue.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace
{
// Four threads post while the worker pops, as host automation and the editor do.
void BM_CommandQueueFourProducersOneConsumer (benchmark::State& state)
{
    constexpr int producers = 4;
    const auto perProducer = static_cast<int> (state.range (0));
    for (auto _ : state)
    {
        CommandQueue queue;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back ([&queue, perProducer, p]
                                  {
                                      for (int i = 0; i < perProducer; ++i)
                                          queue.post ({ CommandType::SetParameter, p, static_cast<float> (i) });
                                  });
        auto& deque = queue.getDeque();
        // Ends after exactly producers times perProducer pops: 4 × 10000 = 40000 with the
        // registered argument.
        for (int taken = 0; taken < producers * perProducer;)
        {
            if (deque.size() == 0)
            {
                std::this_thread::yield(); // the worker idles rather than spinning on the lock
                continue;
            }
            benchmark::DoNotOptimize (deque.front());
            deque.pop();
            ++taken;
        }
        for (auto& t : threads)
            t.join();
    }
    state.SetItemsProcessed (state.iterations() * producers * perProducer);
    // kIsRate divides the command count by the elapsed time and kInvert flips it, so this reports
    // time per command.
    state.counters["ns_per_command"] = benchmark::Counter (static_cast<double> (state.iterations() * producers * perProducer),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// Real time, because the work runs on five threads and the calling thread's CPU time alone would
// leave out the producers.
BENCHMARK (BM_CommandQueueFourProducersOneConsumer)->Arg (10000)->UseRealTime()->Unit (benchmark::kMillisecond);
