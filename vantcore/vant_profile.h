#pragma once
// The profile-location globals of the suite's core library. A real suite
// installation brings its own libvantcore; this one stands in where it is
// absent. Path and name globals are single-byte text, bounded by kPathSize
// bytes including the terminator.

#if defined(VANTCORE_BUILDING)
#define VANTCORE_API __attribute__((visibility("default")))
#else
#define VANTCORE_API
#endif

namespace VantProfile {

inline constexpr int kPathSize = 512;

VANTCORE_API extern char m_name[kPathSize];            // file name of the first profile
VANTCORE_API extern char m_namePath[kPathSize];        // full path of the first profile
VANTCORE_API extern char m_nameSecond[kPathSize];      // second profile as last selected
VANTCORE_API extern char m_nameSecondPath[kPathSize];  // full path of the second profile
VANTCORE_API extern char m_usePath[kPathSize];         // user-configuration folder, ends in a separator
VANTCORE_API extern char m_defaultPath[kPathSize];     // folder of default copies, ends in a separator
VANTCORE_API extern bool m_initialized;
VANTCORE_API extern bool m_privateUsing;
VANTCORE_API extern bool m_oldPathUsing;
VANTCORE_API extern int m_retMakeDirectory;

// Brings the user's configuration tree up to date; nothing to do here.
VANTCORE_API void VantRegCopyTree();

}  // namespace VantProfile
