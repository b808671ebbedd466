#pragma once

#include "operations/TableCommands.h"
#include "ui/Form1Context.h"

#include <functional>

class QWidget;

namespace pager {

// The main window's part in the table-file commands: its page background,
// band list, "Frequency Modification Enable" box, editor refresh and title.
class Form1TableFrontEnd final : public TableFrontEnd {
public:
    Form1TableFrontEnd(Form1Context& context, QWidget& window) : m_c(context), m_window(window) {}

    void focusBackground() override;
    void letEventsRun() override;
    void selectBand(int band) override;
    void showFrequencyModification() override;
    void refreshEditors() override;
    std::string title() const override;
    void setTitle(const std::string& title) override;
    void tableOpened(const std::string& path) override;
    void tableSaved(const std::string& path) override;

    // A table file opened (saved false) or saved (true).
    std::function<void(const std::string& path, bool saved)> onTableUsed;

private:
    Form1Context& m_c;
    QWidget& m_window;
};

} // namespace pager
