// com_client: a C++ client of Corvelanth.dll, run under Wine.
//
//   com_client GROUP [--binding-only]
//
// Runs one group of checks in a single-threaded apartment, prints
// "FAIL - ..." for each failed check, and ends with "com_client GROUP: all
// checks passed" and exit code 0, or a count and exit code 1.
// --binding-only skips the checks of arithmetic results.
#include <objbase.h>

#include <cstdio>
#include <cstring>

#include "client/check.h"
#include "client/groups.h"

namespace {

struct Group {
  const char* name;
  void (*run)();
};

constexpr Group kGroups[] = {
    {"registry", corvelanth::comtest::RegistryGroup},
    {"objects", corvelanth::comtest::ObjectsGroup},
    {"dispatch", corvelanth::comtest::DispatchGroup},
    {"type-library", corvelanth::comtest::TypeLibraryGroup},
    {"lifetime", corvelanth::comtest::LifetimeGroup},
    {"bad-input", corvelanth::comtest::BadInputGroup},
    {"registry-gone", corvelanth::comtest::RegistryGoneGroup},
    {"per-user", corvelanth::comtest::PerUserGroup},
    {"regfree", corvelanth::comtest::RegFreeGroup},
    {"per-user-gone", corvelanth::comtest::PerUserGoneGroup},
    {"version", corvelanth::comtest::VersionGroup},
    {"test-build", corvelanth::comtest::TestBuildGroup},
    {"text", corvelanth::comtest::TextGroup},
    {"numbers", corvelanth::comtest::NumbersGroup},
    {"numbers-comma", corvelanth::comtest::NumbersCommaGroup},
    {"number-text", corvelanth::comtest::NumberTextGroup},
    {"interface2", corvelanth::comtest::Interface2Group},
};

}  // namespace

int main(int argc, char** argv) {
  const Group* group = nullptr;
  for (const Group& g : kGroups) {
    if (argc >= 2 && std::strcmp(argv[1], g.name) == 0) group = &g;
  }
  if (group == nullptr) {
    std::fprintf(stderr, "usage: com_client GROUP [--binding-only]; groups:");
    for (const Group& g : kGroups) std::fprintf(stderr, " %s", g.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  if (argc >= 3 && std::strcmp(argv[2], "--binding-only") == 0) {
    corvelanth::comtest::check_arithmetic = false;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    std::printf("FAIL - CoInitializeEx\n");
    return 1;
  }
  group->run();
  CoUninitialize();
  int failures = corvelanth::comtest::FailureCount();
  if (failures != 0) {
    std::printf("com_client %s: %d checks failed\n", group->name, failures);
    return 1;
  }
  std::printf("com_client %s: all checks passed\n", group->name);
  return 0;
}
