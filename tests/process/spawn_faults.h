// Failures of posix_spawn's set-up calls on demand, for the system layer
// under test. The test program is linked with each call wrapped (see
// tests/CMakeLists.txt); every call goes through to the C library unless a
// failure was asked for.
#pragma once

namespace tarvelo::testing {

enum class SpawnSetupCall { kFileActionsInit, kFileActionsAddOpen, kAttrInit, kAttrSetFlags };

// The nth call of call from now on (1: the next) answers error and does
// nothing else; the object it was given is left as an empty one, so that
// code that goes on regardless shows it by starting the program, not by
// chance. Once: the calls after it go through again.
void FailSpawnSetupCall(SpawnSetupCall call, int nth, int error);

}  // namespace tarvelo::testing
