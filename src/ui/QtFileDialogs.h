#pragma once

#include "operations/FileDialogs.h"

#include <QPointer>

class QWidget;

namespace pager {

// The table-file dialogs on screen: Qt's file dialog starting in the given
// folder with the filter "Table files (*.tbl)", no default extension (a name
// typed without one is used as typed) and no question of its own about an
// existing file: the commands check and ask.
class QtFileDialogs final : public FileDialogs {
public:
    void setParent(QWidget* parent) { m_parent = parent; }

    std::optional<std::string> chooseFileToOpen(const std::string& folder) override;
    std::optional<std::string> chooseFileToSave(const std::string& folder) override;
    // "Open List" with the filter "Production lists (*.csv)".
    std::optional<std::string> chooseListToOpen(const std::string& folder) override;

private:
    QPointer<QWidget> m_parent;
};

// The filter the table-file dialogs offer.
inline constexpr char kTableFileFilter[] = "Table files (*.tbl)";
// The filter of the production-list dialog.
inline constexpr char kProductionListFilter[] = "Production lists (*.csv)";

} // namespace pager
