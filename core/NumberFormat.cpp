#include "core/NumberFormat.h"

#include <cmath>

namespace bb {

std::string FormatN0(long long value) {
    bool negative = value < 0;
    unsigned long long magnitude = negative ? static_cast<unsigned long long>(-(value + 1)) + 1ULL
                                            : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i + 3 - lead) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatN0(double value) {
    // Halves round away from zero, as the display format does.
    return FormatN0(static_cast<long long>(std::llround(value)));
}

std::string FormatBallCount(long long count) {
    // Built by appending: GCC 12 at -O3 warns falsely about "x" + string.
    std::string out(1, 'x');
    out.append(FormatN0(count));
    return out;
}

std::string FormatTimesPlain(long long count) {
    std::string out(1, 'x');
    out.append(std::to_string(count));
    return out;
}

} // namespace bb
