// A parameter change from the host's audio thread must take no lock and allocate
// nothing on its way to the link. This program replaces the C allocator and the pthread
// lock calls with counting versions (everything, the standard library and the framework
// included, goes through them) and counts what the changing thread does. Built only
// without sanitizers, which replace the same functions.
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"
#include "support/SimulatedUsbUnit.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
thread_local bool watching = false;
thread_local long allocations = 0;
thread_local long lockCalls = 0;

void noteAllocation() noexcept
{
    if (watching)
        ++allocations;
}

void noteLock() noexcept
{
    if (watching)
        ++lockCalls;
}

template <typename Fn>
Fn next (const char* name)
{
    return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
}
} // namespace

extern "C"
{
void* malloc (size_t size) { noteAllocation(); return __libc_malloc (size); }
void* calloc (size_t count, size_t size) { noteAllocation(); return __libc_calloc (count, size); }
void* realloc (void* p, size_t size) { noteAllocation(); return __libc_realloc (p, size); }
void* aligned_alloc (size_t alignment, size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
void* memalign (size_t alignment, size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
int posix_memalign (void** out, size_t alignment, size_t size)
{
    noteAllocation();
    *out = __libc_memalign (alignment, size);
    return *out != nullptr ? 0 : ENOMEM;
}
void free (void* p) { noteAllocation(); __libc_free (p); }

int pthread_mutex_lock (pthread_mutex_t* m)
{
    static const auto real = next<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock");
    noteLock();
    return real (m);
}
int pthread_mutex_trylock (pthread_mutex_t* m)
{
    static const auto real = next<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
    noteLock();
    return real (m);
}
int pthread_rwlock_rdlock (pthread_rwlock_t* l)
{
    static const auto real = next<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_rdlock");
    noteLock();
    return real (l);
}
int pthread_rwlock_wrlock (pthread_rwlock_t* l)
{
    static const auto real = next<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_wrlock");
    noteLock();
    return real (l);
}
int pthread_spin_lock (pthread_spinlock_t* l)
{
    static const auto real = next<int (*) (pthread_spinlock_t*)> ("pthread_spin_lock");
    noteLock();
    return real (l);
}
}

namespace
{
struct Counts
{
    long allocations = 0, lockCalls = 0;
};

// Runs fn on a thread of its own (as a host's audio thread) and counts what it does.
template <typename Fn>
Counts countOnAnotherThread (Fn&& fn)
{
    Counts counts;
    std::thread thread ([&]
                        {
                            watching = true;
                            fn();
                            watching = false;
                            counts = { allocations, lockCalls };
                        });
    thread.join();
    return counts;
}

struct RealtimeParameterPath : public ::testing::Test
{
    testing_support::ScopedHome home;
    std::unique_ptr<AudioPluginAudioProcessor> processor = std::make_unique<AudioPluginAudioProcessor>();

    RealtimeParameterPath() { tk4sim_reset(); }
    ~RealtimeParameterPath() override
    {
        processor.reset();
        tk4sim_reset();
    }

    // The framework hands the listener the parameter's own ID; made here, off the path.
    const juce::String ids[5] { "gain_lo_left", "gain_lo_right", "hi_left", "mode", "gain_hi_right" };

    // Thousands of changes over every kind of parameter, the mode included, as the
    // framework's parameter listener hands them to the processor.
    void changeManyTimes()
    {
        for (int i = 0; i < 5000; ++i)
        {
            const auto& id = ids[i % 5];
            processor->parameterChanged (id, i % 5 == 3 ? static_cast<float> (i % 3) : static_cast<float> (i % 21) - 10.0f);
        }
    }
};
} // namespace

TEST_F (RealtimeParameterPath, TheCountersSeeLocksAndAllocations)
{
    // Without this the zero counts below would prove nothing.
    const auto counts = countOnAnotherThread ([]
                                              {
                                                  std::mutex m;
                                                  m.lock();
                                                  m.unlock();
                                                  // Through pointers the compiler cannot see through, so the pair is not elided.
                                                  void* (*volatile allocate) (size_t) = malloc;
                                                  void (*volatile release) (void*) = free;
                                                  release (allocate (16));
                                              });
    EXPECT_EQ (counts.lockCalls, 1);
    EXPECT_EQ (counts.allocations, 2);
}

TEST_F (RealtimeParameterPath, ChangesTakeNoLockAndAllocateNothingWhileTheLinkIsIdle)
{
    const auto counts = countOnAnotherThread ([this] { changeManyTimes(); });
    EXPECT_EQ (counts.lockCalls, 0);
    EXPECT_EQ (counts.allocations, 0);
}

TEST_F (RealtimeParameterPath, ChangesTakeNoLockAndAllocateNothingWhileTheWorkerSendsToAUnit)
{
    const auto unit = tk4sim_add_unit ("RT-1", TK4SIM_DEFAULT_PRODUCT_ID);
    auto& link = processor->getRemoteControl();
    link.refreshUsbDevices();
    link.getCommandQueue().postConnectUsb ("RT-1");
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return link.isUsbConnected() && link.getCommandQueue().isEmpty(); }, 5000));

    const auto counts = countOnAnotherThread ([this] { changeManyTimes(); });
    EXPECT_EQ (counts.lockCalls, 0);
    EXPECT_EQ (counts.allocations, 0);

    // The worker still carries the changes to the unit.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return link.getCommandQueue().isEmpty(); }, 5000));
    (void) unit;
}
