// How the game shows numbers: whole numbers with thousands separators ("1,234").
#pragma once

#include <string>

namespace bb {

/// "N0": rounded to a whole number, with thousands separators.
std::string FormatN0(long long value);
std::string FormatN0(double value);
/// Ball counts: "x" and the number in "N0".
std::string FormatBallCount(long long count);
/// "x" and the whole number without separators (the volley count at a turn's start, ad multipliers).
std::string FormatTimesPlain(long long count);

} // namespace bb
