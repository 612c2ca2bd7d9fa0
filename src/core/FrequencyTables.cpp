/*
 * Holds the five bands' 41-entry tables, each built once into a function-local static on first
 * call, together with three lookup maps derived from each table. The maps pair every table entry
 * with its step index 0..40 and with its key, 25 times the index (0..1000), so that a key divided
 * by 1000 is the step's normalised position. Also provides the non-inserting map lookup and the
 * saturating float-to-int conversion that the range code applies to values coming from files or
 * the unit.
 */
#include "core/FrequencyTables.h"

#include <cmath>
#include <limits>

namespace
{
std::map<int, int> pairEntries (const std::vector<int>& keys, const std::vector<int>& values)
{
    std::map<int, int> map;
    // Pairs entries only up to the shorter list; emplace keeps the first value when a key repeats.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
        map.emplace (keys[i], values[i]);
    return map;
}

std::vector<int> stepIndices()
{
    std::vector<int> indices;
    for (int i = 0; i < frequencyStepCount; ++i)
        indices.push_back (i);
    return indices;
}
} // namespace

// table is declared before the maps, so it is moved in before the three maps are built from it;
// reordering the members would build them from an empty vector.
FrequencyBand::FrequencyBand (std::vector<int> entries)
    : table (std::move (entries)),
      indexByFrequency (buildIndexByFrequency (table)),
      frequencyByKey (buildFrequencyByKey (table)),
      keyByFrequency (buildKeyByFrequency (table))
{
}

const std::vector<int>& frequencyKeyTable()
{
    // Keys 0, 25, 50, ... 1000; the language initialises a local static only once, even when first
    // called from several threads at the same time.
    static const std::vector<int> keys = []
    {
        std::vector<int> k;
        for (int i = 0; i < frequencyStepCount; ++i)
            k.push_back (25 * i);
        return k;
    }();
    return keys;
}

// Entry to step, e.g. 1500 in the mid band gives 20.
std::map<int, int> buildIndexByFrequency (const std::vector<int>& table) { return pairEntries (table, stepIndices()); }
// Key to entry, e.g. key 500 gives 1500 in the mid band.
std::map<int, int> buildFrequencyByKey (const std::vector<int>& table) { return pairEntries (frequencyKeyTable(), table); }
// Entry to key, the inverse of the map above: 1500 gives 500.
std::map<int, int> buildKeyByFrequency (const std::vector<int>& table) { return pairEntries (table, frequencyKeyTable()); }

const FrequencyBand& lowFrequencyBand()
{
    static const FrequencyBand band ({ 20, 22, 24, 26, 28, 30, 33, 36, 39, 42, 46, 50, 54, 58, 63, 69, 75, 81, 88, 96, 100,
                                       108, 116, 124, 134, 144, 154, 166, 178, 192, 206, 222, 238, 256, 275, 296, 318, 342, 368, 395, 420 });
    return band;
}

const FrequencyBand& midFrequencyBand()
{
    static const FrequencyBand band ({ 200, 222, 246, 272, 301, 334, 370, 410, 454, 503, 558, 618, 685, 759, 841, 931, 1032, 1143, 1267, 1404, 1500,
                                       1611, 1730, 1858, 1996, 2143, 2302, 2472, 2655, 2852, 3063, 3290, 3533, 3794, 4075, 4377, 4701, 5049, 5422, 5823, 6200 });
    return band;
}

const FrequencyBand& hiFrequencyBand()
{
    static const FrequencyBand band ({ 5000, 5225, 5460, 5706, 5963, 6231, 6511, 6804, 7111, 7430, 7765, 8114, 8479, 8861, 9260, 9676, 10112, 10567, 11042, 11539, 12000,
                                       12456, 12929, 13421, 13931, 14460, 15009, 15580, 16172, 16786, 17424, 18086, 18774, 19487, 20228, 20996, 21794, 22622, 23482, 24374, 25000 });
    return band;
}

const FrequencyBand& loCutFrequencyBand()
{
    static const FrequencyBand band ({ 18, 20, 25, 30, 35, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100,
                                       104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 152, 156, 160, 164, 168, 172, 176, 180 });
    return band;
}

const FrequencyBand& hiCutFrequencyBand()
{
    static const FrequencyBand band ({ 8000, 8250, 8500, 8750, 9000, 9250, 9500, 9750, 10000, 10500, 11000, 11500, 12000, 12500, 13000, 13500, 14000, 14500, 15000, 15500, 16000,
                                       16500, 17000, 17500, 18000, 18500, 19000, 19500, 20000, 21000, 22000, 23000, 24000, 26500, 28000, 30000, 32000, 34000, 36000, 38000, 40000 });
    return band;
}

const std::vector<int>& lowFrequencyTable() { return lowFrequencyBand().table; }
const std::vector<int>& midFrequencyTable() { return midFrequencyBand().table; }
const std::vector<int>& hiFrequencyTable() { return hiFrequencyBand().table; }
const std::vector<int>& loCutFrequencyTable() { return loCutFrequencyBand().table; }
const std::vector<int>& hiCutFrequencyTable() { return hiCutFrequencyBand().table; }

// find never inserts, unlike operator[], so the shared read-only maps stay unchanged when looked
// up from any thread.
int lookUpOrZero (const std::map<int, int>& map, int key) noexcept
{
    const auto found = map.find (key);
    return found != map.end() ? found->second : 0;
}

int truncateToInt (float value) noexcept
{
    if (std::isnan (value))
        return 0;
    constexpr auto lowest = static_cast<float> (std::numeric_limits<int>::min());
    // Casting a float outside the int range is undefined; the upper limit saturates to this value
    // rather than to the int maximum, which a float cannot hold exactly, while the lower limit
    // -2^31 is exactly representable.
    constexpr auto highest = 2147483520.0f; // the largest float below 2^31
    if (value <= lowest)
        return std::numeric_limits<int>::min();
    if (value >= highest)
        return static_cast<int> (highest);
    return static_cast<int> (value);
}
