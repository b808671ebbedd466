/*
 * Writes pagerctl's standard-error text: messages always, notes unless quiet, and a progress bar
 * that is redrawn in place on a terminal. Every message first closes an open bar, so the message
 * starts on its own line. The prompts answer from the --yes and --force flags without reading any
 * input. The progress window keeps its text, position and maximum, and redraws the bar through
 * ConsoleOutput when one of them changes.
 */
#include "pagerctl/ConsoleOutput.h"

#include <algorithm>
#include <iostream>

namespace pager::ctl {

namespace {
constexpr int kBarWidth = 30;
}

void ConsoleOutput::message(const std::string& text)
{
    endBar();
    std::cerr << text << '\n' << std::flush;
}

void ConsoleOutput::note(const std::string& text)
{
    if (!m_quiet)
        message(text);
}

void ConsoleOutput::bar(const std::string& text, int position, int maximum)
{
    if (m_quiet || !m_terminal)
        return;
    // Positions run past the maximum at the end of a transfer: a full bar.
    const int shown = maximum > 0 ? std::clamp(position, 0, maximum) : 0;
    // For example, position 128 of 239 fills 128*30/239 = 16 of the 30 cells.
    const int filled = maximum > 0 ? shown * kBarWidth / maximum : 0;
    // The leading carriage return draws over the bar's previous state on the same line.
    std::cerr << '\r' << text << " [" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << shown << '/'
              << std::max(maximum, 0) << std::flush;
    m_barOpen = true;
}

void ConsoleOutput::endBar()
{
    if (!m_barOpen)
        return;
    std::cerr << '\n' << std::flush;
    m_barOpen = false;
}

bool ConsoleUserPrompts::ask(const std::string& text, const char* yes, const char* no)
{
    m_output.message(text + (m_yes ? std::string(" -> ") + yes + " (--yes)"
                                   : std::string(" -> ") + no + " (--yes answers " + yes + ")"));
    // The answer comes only from --yes, and the message shows which answer was taken.
    return m_yes;
}

bool ConsoleUserPrompts::warningYesNo(const std::string& text)
{
    m_output.message(text + (m_force ? " -> Yes (--force)" : " -> No (--force answers Yes)"));
    return m_force;
}

void ConsoleProgressWindow::setStatusText(const std::string& text)
{
    // A new status text starts a new bar line and leaves the finished bar on screen.
    if (text != m_text)
        m_output.endBar();
    m_text = text;
    redraw();
}

void ConsoleProgressWindow::setMaximum(int maximum)
{
    m_maximum = maximum;
    redraw();
}

void ConsoleProgressWindow::setPosition(int position)
{
    m_position = position;
    // Back to 0 is the end of a series press; the next transfer draws anew.
    if (position > 0)
        redraw();
}

void ConsoleProgressWindow::showSeriesControls(bool capcode1Label, bool capcode2Label)
{
    m_label1 = capcode1Label;
    m_label2 = capcode2Label;
}

void ConsoleProgressWindow::setSeriesCaptions(const std::string& capcode1, const std::string& capcode2)
{
    m_caption1 = capcode1;
    m_caption2 = capcode2;
    std::string shown;
    if (m_label1)
        shown += " 1st capcode : " + capcode1;
    if (m_label2)
        shown += " 2nd capcode : " + capcode2;
    m_output.note("Writing" + shown);
}

void ConsoleProgressWindow::redraw()
{
    if (!m_text.empty())
        m_output.bar(m_text, m_position, m_maximum);
}

} // namespace pager::ctl
