/*
 * Picks the frame report lines out of a run's captured output and reads single figures from them
 * by label.
 */
#include "support/FrameReportLines.h"

#include <cstdio>

namespace bb::test {

std::vector<std::string> FrameReportLines(const std::string& out) {
    std::vector<std::string> lines;
    for (size_t at = out.find("frame report ("); at != std::string::npos;
         at = out.find("frame report (", at + 1)) {
        const size_t end = out.find('\n', at);
        lines.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return lines;
}

double ReportFigure(const std::string& line, const std::string& label) {
    const size_t at = line.find(label);
    if (at == std::string::npos) return -1.0;
    double figure = -1.0;
    // sscanf returns 1 only when a number follows, so a label followed by other text also gives
    // -1.
    return std::sscanf(line.c_str() + at + label.size(), " %lf", &figure) == 1 ? figure : -1.0;
}

} // namespace bb::test
