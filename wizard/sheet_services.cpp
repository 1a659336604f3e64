/*
 * Answers kind questions from whatever KindWord the implementing sheet returns.
 */
#include "wizard/sheet_services.h"

#include "text/cp1252.h"

namespace outrig::wizard {

bool SheetServices::IsKind(const std::string& kind) const { return text::EqualsNoCase(KindWord(), kind); }

}  // namespace outrig::wizard
