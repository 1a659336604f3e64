/*
 * Gives the shared profile globals their storage; the first profile's file name is preset, the
 * other texts start empty.
 */
#include "vantcore/vant_profile.h"

namespace VantProfile {

char m_name[kPathSize] = "Vantrel.ini";
char m_namePath[kPathSize] = "";
char m_nameSecond[kPathSize] = "";
char m_nameSecondPath[kPathSize] = "";
char m_usePath[kPathSize] = "";
char m_defaultPath[kPathSize] = "";
bool m_initialized = false;
bool m_privateUsing = false;
bool m_oldPathUsing = false;
int m_retMakeDirectory = 0;

void VantRegCopyTree() {}

}  // namespace VantProfile
