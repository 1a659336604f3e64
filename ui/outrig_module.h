#pragma once
// The module's C interface, for hosts with or without Qt.
//
// Call these on the host's user-interface thread: the thread of the host's
// QApplication, or, in a host without Qt, the process's main thread (the
// module then makes a QApplication for the call and ends it afterwards).
//
// Results:
//    1  the device manager was closed with Close (CallWizardDeviceProperties
//       always gives 1 once it ran)
//    2  the device manager was cancelled (Esc or the window's close box)
//   -1  no window could be made: the resources in force have no layout for
//       it, or the host has a QCoreApplication without widgets
//   -2  refused: called from a thread other than the user-interface thread
//
// The 64-bit and text arguments marked ignored are accepted and never read.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OUTRIG_API __attribute__((visibility("default")))

// Makes the module's own resources current, runs the device manager, puts
// the host's resources back.
OUTRIG_API int CallWizardOutrig(const char* ignored, int64_t ignored2);
// Makes the module's own resources current and runs the properties wizard of
// the device `queue` on `computer` (both compared exactly; "" matches only a
// device whose computer is empty), without the device manager; nothing is
// shown when there is no such device. A null text reads as "".
OUTRIG_API int CallWizardDeviceProperties(const char* computer, const char* queue, int64_t ignored);
// These three run the device manager with the resources in force.
OUTRIG_API int CallDeviceProperties(int64_t ignored, const char* ignored2, int64_t ignored3);
OUTRIG_API int DoDevicePropertiesDlg(const char* ignored, const char* ignored2, int64_t ignored3);
OUTRIG_API int MyFunc(void);

#ifdef __cplusplus
}
#endif

// Result for a call from the wrong thread.
#define OUTRIG_WRONG_THREAD (-2)
