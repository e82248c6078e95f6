#pragma once

// What tests set and read in the test engine (beside the engine's C interface it implements).
// A process test sets the same through the environment before the host starts:
//   VELORA_TEST_ENGINE_DPI=<n>          monitor DPI to report
//   VELORA_TEST_ENGINE_FAIL=create|engine|view
//   VELORA_TEST_ENGINE_JOURNAL=<file>   append every journal line there
//   VELORA_TEST_ENGINE_CLOSE_AFTER_FRAME=1  close the top-level window after the first frame

#include "velora_engine.h"

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#if defined(__cplusplus)
extern "C" {
#endif

// Back to the defaults: 96 DPI, no failure, frames drawn when asked, empty journal.
VELORA_ENGINE_EXPORT void VeloraTestEngineReset(void);
VELORA_ENGINE_EXPORT void VeloraTestEngineSetMonitorDpi(uint32_t dpi);
// "" for none; "create": no controller; "engine" / "view": a controller without one.
VELORA_ENGINE_EXPORT void VeloraTestEngineSetFailure(const char* failure);
// Held frames wait for VeloraTestEngineDeliverHeldFrame.
VELORA_ENGINE_EXPORT void VeloraTestEngineHoldFrames(int hold);
VELORA_ENGINE_EXPORT int VeloraTestEngineDeliverHeldFrame(void);
// The engine handles `message` from the top-level window, with `result`.
VELORA_ENGINE_EXPORT void VeloraTestEngineClaimMessage(uint32_t message, intptr_t result);

// Journal of what the host asked for, one event a line ("create 1264x681", "redraw", ...).
VELORA_ENGINE_EXPORT size_t VeloraTestEngineJournalSize(void);
VELORA_ENGINE_EXPORT const char* VeloraTestEngineJournalLine(size_t index);

VELORA_ENGINE_EXPORT HWND VeloraTestEngineLastView(void);
VELORA_ENGINE_EXPORT int VeloraTestEngineLiveControllers(void);

#if defined(__cplusplus)
}
#endif
