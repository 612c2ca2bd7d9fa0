#pragma once

#include <map>
#include <vector>

// The unit's five frequency bands: 41 fixed frequencies each, addressed by the unit
// as steps 0 to 40. The tables and their lookup maps are built once, before first
// use, and are read-only afterwards, so any thread may read them without a lock.

struct FrequencyBand
{
    std::vector<int> table;                 // 41 entries in Hz, strictly increasing
    std::map<int, int> indexByFrequency;    // table entry -> 0..40
    std::map<int, int> frequencyByKey;      // key (25 x index) -> table entry
    std::map<int, int> keyByFrequency;      // table entry -> key

    explicit FrequencyBand (std::vector<int> entries);

    int first() const noexcept { return table.front(); }
    int last() const noexcept { return table.back(); }
};

constexpr int frequencyStepCount = 41;
constexpr int highestFrequencyStep = frequencyStepCount - 1;

const std::vector<int>& frequencyKeyTable();

const FrequencyBand& lowFrequencyBand();
const FrequencyBand& midFrequencyBand();
const FrequencyBand& hiFrequencyBand();
const FrequencyBand& loCutFrequencyBand();
const FrequencyBand& hiCutFrequencyBand();

const std::vector<int>& lowFrequencyTable();
const std::vector<int>& midFrequencyTable();
const std::vector<int>& hiFrequencyTable();
const std::vector<int>& loCutFrequencyTable();
const std::vector<int>& hiCutFrequencyTable();

std::map<int, int> buildIndexByFrequency (const std::vector<int>& table);
std::map<int, int> buildFrequencyByKey (const std::vector<int>& table);
std::map<int, int> buildKeyByFrequency (const std::vector<int>& table);

// Looks a key up without ever inserting; a missing key yields 0.
int lookUpOrZero (const std::map<int, int>& map, int key) noexcept;

// Converts a float to int by truncation toward zero; NaN gives 0 and values beyond the
// int range saturate, so no input from a file or the unit reaches undefined behaviour.
int truncateToInt (float value) noexcept;
