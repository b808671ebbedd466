#pragma once

#include <string>

namespace pager {

// Fill colour of the progress bar: purple (RGB 128,0,128) for reads and
// verifies, the system highlight colour for writes.
enum class ProgressColour { Purple, Highlight };

// Where a transfer shows how far it has got: the progress window's status
// line and bar. Positions may run past the maximum near the end of a transfer.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void setFillColour(ProgressColour colour) = 0;
};

// A progress view that shows nothing (a transfer run without a window).
class NoProgressView final : public ProgressView {
public:
    void setStatusText(const std::string&) override {}
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void setFillColour(ProgressColour) override {}
};

} // namespace pager
