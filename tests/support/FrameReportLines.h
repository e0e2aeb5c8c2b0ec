// The window's `--frame-report` lines, read back by the window tests: they check its counts (what
// held a frame), never its times, which are the figure scripts' and change with the machine's load.
#pragma once

#include <string>
#include <vector>

namespace bb::test {

/// Every frame report line in `out` ("frame report (...): ..."), in order.
std::vector<std::string> FrameReportLines(const std::string& out);
/// The number after `label` in `line` ("frames held for painting" reads 0 from "...; frames held for
/// painting 0; ..."), or -1 when the line has no such figure.
double ReportFigure(const std::string& line, const std::string& label);

} // namespace bb::test
