#pragma once
// How the module tells the `outrig` program how a properties sheet ended.
// Its C entry point gives 1 whatever happened (the suite's hosts rely on
// that), so the program sets this environment variable to "" before the
// call, and the module, finding it set, puts "accepted" or "cancelled" into
// it. A host that does not set it is told nothing and keeps its environment.

namespace outrig::platform {

inline constexpr char kSheetOutcomeVariable[] = "OUTRIG_SHEET_OUTCOME";

}  // namespace outrig::platform
