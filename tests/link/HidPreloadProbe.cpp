// Linked with the real libhidapi-hidraw only; run with the simulated unit preloaded.
// Exits 0 when hidapi's enumeration shows the units named in TK4SIM_UNITS (SIM-A, SIM-B)
// and the control functions are reachable through the global symbol scope.
#include <hidapi/hidapi.h>

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::vector<std::wstring> serials()
{
    std::vector<std::wstring> result;
    auto* const list = hid_enumerate (0x31A7, 0);
    for (auto* entry = list; entry != nullptr; entry = entry->next)
        result.emplace_back (entry->serial_number != nullptr ? entry->serial_number : L"");
    hid_free_enumeration (list);
    return result;
}
} // namespace

int main()
{
    hid_init();

    if (serials() != std::vector<std::wstring> { L"SIM-A", L"SIM-B" })
    {
        std::fprintf (stderr, "the preloaded units were not enumerated\n");
        return 1;
    }

    using AddUnit = int (*) (const char*, unsigned short);
    const auto addUnit = reinterpret_cast<AddUnit> (dlsym (RTLD_DEFAULT, "tk4sim_add_unit"));
    if (addUnit == nullptr || addUnit ("SIM-C", 1) <= 0)
    {
        std::fprintf (stderr, "tk4sim_add_unit is not reachable\n");
        return 1;
    }

    if (serials() != std::vector<std::wstring> { L"SIM-A", L"SIM-B", L"SIM-C" })
    {
        std::fprintf (stderr, "a unit added through dlsym was not enumerated\n");
        return 1;
    }

    hid_exit();
    std::puts ("simulated units seen through the preloaded hidapi");
    return 0;
}
