#pragma once

#include "link/ProgressView.h"

#include <string>
#include <vector>

namespace pager::testing {

// Records what a transfer showed in its progress window: all of it in order
// in `shown` ("text ...", "max N", "position N", "colour purple|highlight"),
// and each kind of setting in a list of its own.
class RecordingProgress : public ProgressView {
public:
    void setStatusText(const std::string& text) override
    {
        shown.push_back("text " + text);
        statusTexts.push_back(text);
    }
    void setMaximum(int maximum) override
    {
        shown.push_back("max " + std::to_string(maximum));
        maximums.push_back(maximum);
    }
    void setPosition(int position) override
    {
        shown.push_back("position " + std::to_string(position));
        positions.push_back(position);
    }
    void setFillColour(ProgressColour colour) override
    {
        shown.push_back(colour == ProgressColour::Purple ? "colour purple" : "colour highlight");
        colours.push_back(colour);
    }

    std::vector<std::string> shown;
    std::vector<std::string> statusTexts;
    std::vector<int> maximums;
    std::vector<int> positions;
    std::vector<ProgressColour> colours;
};

} // namespace pager::testing
