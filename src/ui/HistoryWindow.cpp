#include "ui/HistoryWindow.h"

#include "core/UserPrompts.h"
#include "files/AtomicSave.h"
#include "files/FileExists.h"
#include "history/HistoryText.h"
#include "operations/HistoryImages.h"
#include "operations/ListSeries.h"
#include "operations/ProductionList.h"
#include "operations/TableCommands.h"
#include "ui/HistoryTableModel.h"
#include "ui/QtFileDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>
#include <limits>

namespace pager {

namespace {

QLineEdit* filterBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setClearButtonEnabled(true);
    return box;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

HistoryWindow::HistoryWindow(const HistoryStore& store, UserPrompts& user, QWidget* parent)
    : QDialog(parent), m_store(store), m_user(user), m_model(new HistoryTableModel(store, this)),
      m_serialFilter(filterBox("txtSerialFilter", this)), m_capcodeFilter(filterBox("txtCapcodeFilter", this)),
      m_table(new QTableView(this)), m_count(new QLabel(this)), m_differences(new QPlainTextEdit(this)),
      m_image(new QComboBox(this)), m_open(button("cmdOpenInEditor", tr("&Open in Editor"), this)),
      m_saveAs(button("cmdSaveAs", tr("&Save As..."), this)),
      m_export(button("cmdExportCsv", tr("&Export CSV..."), this)),
      m_exportList(button("cmdExportList", tr("Export &List Report..."), this))
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(tr("History"));
    resize(960, 600);

    auto* filters = new QHBoxLayout;
    auto* serialLabel = new QLabel(tr("Serial &number:"), this);
    serialLabel->setBuddy(m_serialFilter);
    auto* capcodeLabel = new QLabel(tr("&Capcode:"), this);
    capcodeLabel->setBuddy(m_capcodeFilter);
    filters->addWidget(serialLabel);
    filters->addWidget(m_serialFilter, 1);
    filters->addWidget(capcodeLabel);
    filters->addWidget(m_capcodeFilter, 1);
    filters->addWidget(m_count);

    m_table->setObjectName(QStringLiteral("tblHistory"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {60, 190, 80, 80, 80, 120, 60, 200, 90, 120, 150};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        m_table->setColumnWidth(column, widths[column]);

    m_differences->setObjectName(QStringLiteral("txtDifferences"));
    m_differences->setReadOnly(true);
    auto* differencesLabel = new QLabel(tr("&Differences between the record's images:"), this);
    differencesLabel->setBuddy(m_differences);

    m_image->setObjectName(QStringLiteral("cboImage"));
    auto* imageLabel = new QLabel(tr("&Image:"), this);
    imageLabel->setBuddy(m_image);
    auto* close = button("cmdClose", tr("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(imageLabel);
    buttons->addWidget(m_image);
    buttons->addWidget(m_open);
    buttons->addWidget(m_saveAs);
    buttons->addStretch(1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_exportList);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 3);
    layout->addWidget(differencesLabel);
    layout->addWidget(m_differences, 1);
    layout->addLayout(buttons);

    connect(m_serialFilter, &QLineEdit::textChanged, this, &HistoryWindow::applyFilter);
    connect(m_capcodeFilter, &QLineEdit::textChanged, this, &HistoryWindow::applyFilter);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HistoryWindow::showSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryWindow::showSelection);
    connect(m_open, &QPushButton::clicked, this, &HistoryWindow::openInEditor);
    connect(m_saveAs, &QPushButton::clicked, this, &HistoryWindow::saveImageAs);
    connect(m_export, &QPushButton::clicked, this, &HistoryWindow::exportCsv);
    connect(m_exportList, &QPushButton::clicked, this, &HistoryWindow::exportListReport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    applyFilter();
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::applyFilter()
{
    HistoryFilter filter;
    filter.serial = m_serialFilter->text().trimmed().toStdString();
    const QString capcode = m_capcodeFilter->text().trimmed();
    if (!capcode.isEmpty()) {
        bool number = false;
        const qulonglong value = capcode.toULongLong(&number);
        // A text that is no capcode matches none.
        filter.capcode = number && value <= std::numeric_limits<std::uint32_t>::max()
            ? static_cast<std::uint32_t>(value)
            : std::numeric_limits<std::uint32_t>::max();
    }
    m_model->setFilter(filter);
    if (!m_model->error().empty()) {
        m_count->setText(QString::fromStdString(m_model->error()));
        return;
    }
    try {
        m_count->setText(tr("%n record(s)", nullptr, static_cast<int>(m_store.count(filter))));
    } catch (const HistoryError& error) {
        m_count->setText(QString::fromUtf8(error.what()));
    }
    if (m_model->rowCount() > 0)
        m_table->selectRow(0);
}

void HistoryWindow::showSelection()
{
    m_selected.reset();
    m_image->clear();
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    if (current.isValid()) {
        try {
            m_selected = m_store.get(m_model->record(current.row()).id);
        } catch (const HistoryError& error) {
            m_differences->setPlainText(QString::fromUtf8(error.what()));
        }
    }
    if (m_selected) {
        m_differences->setPlainText(QString::fromStdString(historyDifferences(*m_selected)));
        for (const HistoryImage kind : m_selected->imageKinds)
            m_image->addItem(QString::fromUtf8(historyName(kind).data()), static_cast<int>(kind));
        // The backup first: what puts a pager back as it was.
        m_image->setCurrentIndex(0);
    } else if (current.isValid() == false) {
        m_differences->clear();
    }
    const bool image = m_image->count() > 0;
    m_open->setEnabled(image);
    m_saveAs->setEnabled(image);
    m_image->setEnabled(image);
}

std::optional<HistoryImage> HistoryWindow::chosenImage() const
{
    if (!m_selected || m_image->currentIndex() < 0)
        return std::nullopt;
    return static_cast<HistoryImage>(m_image->currentData().toInt());
}

void HistoryWindow::openInEditor()
{
    const auto kind = chosenImage();
    if (!kind)
        return;
    emit openRequested(*m_selected, *kind);
}

std::optional<std::string> HistoryWindow::chooseFile(FileKind kind)
{
    if (m_chooseFile)
        return m_chooseFile(kind);
    if (kind == FileKind::List) {
        QtFileDialogs dialogs;
        dialogs.setParent(this);
        return dialogs.chooseListToOpen({});
    }
    const bool table = kind == FileKind::Table;
    const QString path = QFileDialog::getSaveFileName(
        this, table ? tr("Save As") : tr("Export CSV"), {},
        table ? QStringLiteral("Table files (*.tbl)") : QStringLiteral("CSV files (*.csv)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

void HistoryWindow::saveImageAs()
{
    const auto kind = chosenImage();
    if (!kind)
        return;
    std::optional<std::string> path;
    for (;;) {
        path = chooseFile(FileKind::Table);
        if (!path)
            return;
        path = withTableSuffix(*path);
        if (!fileExists(*path) || m_user.yesNoDefaultNo(std::string(kOverwriteQuestion)))
            break;
    }
    if (const auto failure = saveHistoryImage(*path, *m_selected->image(*kind)))
        m_user.warning(*failure);
}

std::optional<std::string> HistoryWindow::chooseCsvToSave()
{
    auto path = chooseFile(FileKind::Csv);
    if (!path)
        return std::nullopt;
    if (std::filesystem::path(*path).extension().empty())
        *path += ".csv";
    if (fileExists(*path) && !m_user.yesNoDefaultNo(std::string(kOverwriteQuestion)))
        return std::nullopt;
    return path;
}

void HistoryWindow::saveCsv(const std::string& path, const std::string& csv)
{
    const auto* bytes = reinterpret_cast<const Byte*>(csv.data());
    if (const auto failure = saveFileAtomically(path, std::span<const Byte>(bytes, csv.size())))
        m_user.warning(saveFailedMessage(path, failure->reason));
}

void HistoryWindow::exportCsv()
{
    const auto path = chooseCsvToSave();
    if (!path)
        return;
    try {
        saveCsv(*path, historyCsv(m_store.list(m_model->filter())));
    } catch (const HistoryError& error) {
        m_user.warning(error.what());
    }
}

void HistoryWindow::exportListReport()
{
    const auto listPath = chooseFile(FileKind::List);
    if (!listPath)
        return;
    const ListReading reading = readProductionList(*listPath, m_listBase);
    if (!reading.list) {
        m_user.warning(reading.error);
        return;
    }
    std::string csv;
    try {
        HistoryFilter filter;
        filter.listHash = reading.list->hash;
        csv = listProgressCsv(listProgress(*reading.list, m_store.list(filter)));
    } catch (const HistoryError& error) {
        m_user.warning(error.what());
        return;
    }
    if (const auto path = chooseCsvToSave())
        saveCsv(*path, csv);
}

} // namespace pager
