#pragma once

#include "core/UserPrompts.h"
#include "operations/PagerCommands.h"

#include <string>
#include <vector>

namespace pager::ctl {

// Standard error as pagerctl's user reads it: messages, notes and, on a
// terminal, a progress bar. Standard output carries only results.
class ConsoleOutput {
public:
    // `quiet`: no progress and no notes. `terminal`: standard error is a terminal.
    ConsoleOutput(bool quiet, bool terminal) : m_quiet(quiet), m_terminal(terminal) {}
    ~ConsoleOutput() { endBar(); }
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // A message that is always shown (a warning, a failure, a question).
    void message(const std::string& text);
    // A note that --quiet leaves out.
    void note(const std::string& text);
    // The bar of the transfer now running: "Writing Now....... [#####     ]  128/239".
    void bar(const std::string& text, int position, int maximum);
    // Ends the bar's line, so that the next text starts on a line of its own.
    void endBar();

    bool quiet() const { return m_quiet; }

private:
    bool m_quiet;
    bool m_terminal;
    bool m_barOpen = false;
};

// Message boxes on standard error. Questions are answered OK/Yes only when
// `yes` was given, otherwise Cancel/No. --quiet leaves out the notes (a
// transfer's "Read success!"); failures are always shown.
class ConsoleUserPrompts final : public UserPrompts {
public:
    // `force`: the answer to a question before a harmful write (--force).
    ConsoleUserPrompts(ConsoleOutput& output, bool yes, bool force = false)
        : m_output(output), m_yes(yes), m_force(force)
    {
    }

    void warning(const std::string& text) override { m_output.message(text); }
    void information(const std::string& text) override { m_output.message(text); }
    void note(const std::string& text) override { m_output.note(text); }
    void informationWithDetails(const std::string& text, const std::string& details) override
    {
        m_output.message(text);
        if (!details.empty())
            m_output.message(details);
    }
    bool okCancel(const std::string& text) override { return ask(text, "OK", "Cancel"); }
    bool yesNo(const std::string& text) override { return ask(text, "Yes", "No"); }
    bool warningYesNo(const std::string& text) override;

private:
    bool ask(const std::string& text, const char* yes, const char* no);

    ConsoleOutput& m_output;
    bool m_yes;
    bool m_force;
};

// The progress window as a line on standard error.
class ConsoleProgressWindow final : public ProgressWindow {
public:
    explicit ConsoleProgressWindow(ConsoleOutput& output) : m_output(output) {}
    ~ConsoleProgressWindow() override { m_output.endBar(); }
    ConsoleProgressWindow(const ConsoleProgressWindow&) = delete;
    ConsoleProgressWindow& operator=(const ConsoleProgressWindow&) = delete;

    void setStatusText(const std::string& text) override;
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    void setFillColour(ProgressColour) override {}
    void showSeriesControls(bool capcode1Label, bool capcode2Label) override;
    void setSeriesCaptions(const std::string& capcode1, const std::string& capcode2) override;
    void setSeriesButtonsEnabled(bool) override {}

    // The captions of the capcodes the current series press writes.
    const std::string& caption1() const { return m_caption1; }
    const std::string& caption2() const { return m_caption2; }

private:
    void redraw();

    ConsoleOutput& m_output;
    std::string m_text;
    int m_maximum = 0;
    int m_position = 0;
    bool m_label1 = false;
    bool m_label2 = false;
    std::string m_caption1;
    std::string m_caption2;
};

} // namespace pager::ctl
