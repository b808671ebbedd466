#pragma once

#include "core/ImageDocument.h"
#include "history/HistoryStore.h"
#include "operations/ProductionList.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace pager {

class HistoryTableModel;
class UserPrompts;

// Pager > History...: the records of the pager history, newest first,
// filtered by serial number or capcode, the outcome coloured. The selected
// record shows what differs between its images; one of them can be opened in
// the editor, saved as a table file, and the listed records exported as CSV,
// as can a production list's report (each row with how it went).
class HistoryWindow final : public QDialog {
    Q_OBJECT
public:
    // Where a file goes: the dialog's choice, or nothing on Cancel.
    // List is the production list to report on (an open dialog).
    enum class FileKind { Table, Csv, List };
    using ChooseFile = std::function<std::optional<std::string>(FileKind)>;

    HistoryWindow(const HistoryStore& store, UserPrompts& user, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // The image a production list's rows are checked against (until then
    // the built-in image in its start band, as pagerctl checks them).
    void setListBase(const ImageDocument& base) { m_listBase = base; }

    // Replaces the Save dialogs (tests).
    void setFileChooser(ChooseFile choose) { m_chooseFile = std::move(choose); }

    HistoryTableModel& model() { return *m_model; }
    QTableView& table() { return *m_table; }

    // The selected record with its images, when one is selected.
    const std::optional<HistoryRecord>& selectedRecord() const { return m_selected; }
    // The image chosen in "Image:".
    std::optional<HistoryImage> chosenImage() const;

    // The buttons' work, reachable without a dialog.
    void openInEditor();
    void saveImageAs();
    void exportCsv();
    // "Export List Report...": a production list's rows with how each went,
    // as CSV.
    void exportListReport();

signals:
    // "Open in Editor": the window puts the image into the editor.
    void openRequested(const pager::HistoryRecord& record, pager::HistoryImage kind);

private:
    void applyFilter();
    void showSelection();
    std::optional<std::string> chooseFile(FileKind kind);
    // The CSV file to save, with ".csv" added to a name without a suffix;
    // nothing on Cancel or when an existing file is not to be replaced.
    std::optional<std::string> chooseCsvToSave();
    void saveCsv(const std::string& path, const std::string& csv);

    const HistoryStore& m_store;
    UserPrompts& m_user;
    HistoryTableModel* m_model;
    QLineEdit* m_serialFilter;
    QLineEdit* m_capcodeFilter;
    QTableView* m_table;
    QLabel* m_count;
    QPlainTextEdit* m_differences;
    QComboBox* m_image;
    QPushButton* m_open;
    QPushButton* m_saveAs;
    QPushButton* m_export;
    QPushButton* m_exportList;
    ImageDocument m_listBase = builtInListBase();
    std::optional<HistoryRecord> m_selected;
    ChooseFile m_chooseFile;
};

} // namespace pager
