/*
 * Stands in for four posix_spawn set-up calls and makes one fail on request. FailSpawnSetupCall
 * arms a single shared record; the __wrap_ functions ask Fails whether their turn has come and
 * otherwise pass their arguments to the __real_ ones. Arm it before the code under test runs.
 */
#include "process/spawn_faults.h"

#include <spawn.h>

namespace tarvelo::testing {
namespace {

struct Failure {
  SpawnSetupCall call;
  int calls_left = 0;  // before the failing one; none asked for below 1
  int error = 0;
};
Failure failure;

// Whether this call of call is the one to fail.
bool Fails(SpawnSetupCall call) {
  // Calls of other kinds do not count. With nth 2, the first takes calls_left from 2 to 1 and goes
  // through, the second reaches 0 and fails, and later ones stop here.
  if (failure.calls_left < 1 || failure.call != call) return false;
  return --failure.calls_left == 0;
}

}  // namespace

// Replaces a failure still pending, as there is one record.
void FailSpawnSetupCall(SpawnSetupCall call, int nth, int error) { failure = {call, nth, error}; }

}  // namespace tarvelo::testing

using tarvelo::testing::Fails;
using tarvelo::testing::SpawnSetupCall;

extern "C" {

int __real_posix_spawn_file_actions_init(posix_spawn_file_actions_t* actions);
int __real_posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* actions, int fd,
                                            const char* path, int flags, mode_t mode);
int __real_posix_spawnattr_init(posix_spawnattr_t* attributes);
int __real_posix_spawnattr_setflags(posix_spawnattr_t* attributes, short flags);

int __wrap_posix_spawn_file_actions_init(posix_spawn_file_actions_t* actions) {
  if (!Fails(SpawnSetupCall::kFileActionsInit))
    return __real_posix_spawn_file_actions_init(actions);
  // The object is initialised even so, since using it uninitialised would be undefined.
  __real_posix_spawn_file_actions_init(actions);
  return tarvelo::testing::failure.error;
}

int __wrap_posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* actions, int fd,
                                            const char* path, int flags, mode_t mode) {
  if (!Fails(SpawnSetupCall::kFileActionsAddOpen)) {
    return __real_posix_spawn_file_actions_addopen(actions, fd, path, flags, mode);
  }
  // The real call is skipped, so the list lacks this open.
  return tarvelo::testing::failure.error;
}

int __wrap_posix_spawnattr_init(posix_spawnattr_t* attributes) {
  if (!Fails(SpawnSetupCall::kAttrInit)) return __real_posix_spawnattr_init(attributes);
  __real_posix_spawnattr_init(attributes);
  return tarvelo::testing::failure.error;
}

int __wrap_posix_spawnattr_setflags(posix_spawnattr_t* attributes, short flags) {
  if (!Fails(SpawnSetupCall::kAttrSetFlags)) {
    return __real_posix_spawnattr_setflags(attributes, flags);
  }
  return tarvelo::testing::failure.error;
}

}  // extern "C"
