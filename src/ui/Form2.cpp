#include "ui/Form2.h"

#include "ui/DialogPlacement.h"
#include "ui/WidgetFactory.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace pager {

namespace {

constexpr char kCaption[] = "Pager Program";
// Client area of the design's 5205 x 3975 twips window, less its border and caption.
constexpr int kClientWidthTwips = 5115;
constexpr int kClientHeightTwips = 3465;
const QColor kGrey(128, 128, 128);
const QColor kTeal(0, 128, 128);
const QColor kCyan(0, 255, 255);
const QColor kPurple(128, 0, 128);

QLabel* capcodeLabel(QWidget* parent, const char* name, const char* text, int top)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(courierFont(12, true));
    label->setFrameShape(QFrame::Box);
    paintSolid(label, kTeal, kCyan);
    placeInTwips(label, {588, top, 4080, 312});
    label->hide();
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int left)
{
    auto* push = new QPushButton(QString::fromLatin1(text), parent);
    push->setObjectName(QLatin1String(name));
    placeInTwips(push, {left, 2976, 1116, 432});
    push->setAutoDefault(false);
    push->hide();
    return push;
}

} // namespace

Form2::Form2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QLatin1String(kCaption));
    // A fixed single border with a close box only: no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));
    setModal(true);
    paintSolid(this, kGrey);

    lblAuto1 = capcodeLabel(this, "lblAuto1", " 1st capcode : ", 252);
    lblAuto2 = capcodeLabel(this, "lblAuto2", " 2nd capcode : ", 696);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(courierFont(18, true));
    paintSolid(Label1, kGrey, Qt::white);
    placeInTwips(Label1, {588, 1128, 4068, 408});

    PB1 = new QProgressBar(this);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setTextVisible(false);
    PB1->setRange(0, 256);
    PB1->setValue(0);
    placeInTwips(PB1, {588, 1692, 4080, 312});
    setFillColour(ProgressColour::Purple);

    lblTally = new QLabel(this);
    lblTally->setObjectName(QStringLiteral("lblTally"));
    lblTally->setFont(courierFont(10, true));
    lblTally->setAlignment(Qt::AlignCenter);
    paintSolid(lblTally, QColor(64, 64, 64), Qt::white);
    placeInTwips(lblTally, {588, 2100, 4080, 600});
    lblTally->hide();

    // A list series shows the list and its next row where the capcodes of a
    // counting series go.
    lblList = capcodeLabel(this, "lblList", "", 252);
    lblRow = new QLabel(this);
    lblRow->setObjectName(QStringLiteral("lblRow"));
    lblRow->setFont(courierFont(9, true));
    lblRow->setWordWrap(true);
    lblRow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paintSolid(lblRow, kTeal, kCyan);
    placeInTwips(lblRow, {588, 600, 4080, 480});
    lblRow->hide();

    cmdWrite = button(this, "cmdWrite", "Write", 1164);
    cmdExit = button(this, "cmdExit", "Exit", 3000);
    cmdWrite->installEventFilter(this);
    cmdExit->installEventFilter(this);
    connect(cmdWrite, &QPushButton::clicked, this, &Form2::pressWrite);
    connect(cmdExit, &QPushButton::clicked, this, &Form2::reject);
}

void Form2::run(std::function<bool(ProgressWindow&)> activated, std::function<void(ProgressWindow&)> writePressed)
{
    m_activated = std::move(activated);
    m_writePressed = std::move(writePressed);
    exec();
}

void Form2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    // The command runs once the window is on screen, from the dialog's own
    // event loop.
    QTimer::singleShot(0, this, &Form2::activate);
}

void Form2::activate()
{
    m_busy = true;
    const bool staysOpen = m_activated && m_activated(*this);
    m_busy = false;
    if (!staysOpen)
        accept();
}

void Form2::pressWrite()
{
    if (m_busy || !m_writePressed)
        return;
    m_busy = true;
    m_writePressed(*this);
    m_busy = false;
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // A scanned serial number may hold a space, which would press the
    // focused button in the middle of the scan: in a list series the buttons
    // take Enter and clicks only.
    if (m_listSeries && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
        return true;
    return QDialog::eventFilter(watched, event);
}

bool Form2::writing() const
{
    // "Exit" is off while a series' pager is written, also one that a
    // scanned serial number started.
    return m_busy || !cmdExit->isEnabled();
}

void Form2::closeEvent(QCloseEvent* event)
{
    if (writing()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Form2::reject()
{
    if (!writing())
        QDialog::reject();
}

void Form2::setStatusText(const std::string& text) { Label1->setText(QString::fromStdString(text)); }

void Form2::setMaximum(int maximum)
{
    PB1->setMaximum(std::max(maximum, 1));
    showBar();
}

void Form2::setPosition(int position)
{
    m_position = position;
    showBar();
}

void Form2::showBar() { PB1->setValue(std::clamp(m_position, PB1->minimum(), PB1->maximum())); }

void Form2::setFillColour(ProgressColour colour)
{
    QPalette palette = PB1->palette();
    palette.setColor(QPalette::Highlight,
                     colour == ProgressColour::Purple ? kPurple : this->palette().color(QPalette::Highlight));
    PB1->setPalette(palette);
}

const char* const Form2::kPressWritten = "Pager Done !";
const char* const Form2::kPressFailed = "Pager Failed !";

void Form2::showSeriesControls(bool capcode1Label, bool capcode2Label)
{
    lblAuto1->setVisible(capcode1Label);
    lblAuto2->setVisible(capcode2Label);
    cmdWrite->show();
    cmdExit->show();
    lblTally->setText(QString::fromStdString(seriesTallyText(m_tally)));
    lblTally->show();
    cmdWrite->setDefault(true);
    cmdWrite->setFocus();
    // A series keeps the window up between pagers: out of the way of the
    // capcode boxes the user checks.
    if (!m_keepClear.isNull())
        move(placeBeside(frameGeometry(), m_keepClear, screenArea(this)));
}

void Form2::setSeriesCaptions(const std::string& capcode1, const std::string& capcode2)
{
    lblAuto1->setText(QStringLiteral(" 1st capcode : ") + QString::fromStdString(capcode1));
    lblAuto2->setText(QStringLiteral(" 2nd capcode : ") + QString::fromStdString(capcode2));
}

void Form2::setSeriesButtonsEnabled(bool enabled)
{
    cmdWrite->setEnabled(enabled);
    // With every row of a list written only "Exit" is left.
    cmdExit->setEnabled(enabled || m_everyRowDone);
    if (enabled)
        cmdWrite->setFocus(); // Enter writes the next pager
    else if (m_everyRowDone)
        cmdExit->setFocus();
}

void Form2::showSeriesOutcome(bool written, const std::string& nextCapcode1, const std::string& nextCapcode2)
{
    m_tally.record(written);
    showPressOutcome(written);
    // The labels above keep the capcodes this press wrote; the next ones
    // (as the boxes now show them) go under the tally.
    QStringList next;
    if (lblAuto1->isVisible())
        next << QString::fromStdString(nextCapcode1);
    if (lblAuto2->isVisible())
        next << QString::fromStdString(nextCapcode2);
    lblTally->setText(QString::fromStdString(seriesTallyText(m_tally))
                      + (next.isEmpty() ? QString() : QStringLiteral("\nNext: ") + next.join(QStringLiteral(", "))));
}

const char* const Form2::kEveryRowWritten = "Every row of the list is written";

void Form2::showPressOutcome(bool written)
{
    Label1->setText(QLatin1String(written ? kPressWritten : kPressFailed));
}

void Form2::showListRow(const std::string& list, const std::string& nextRow, const std::string& tally)
{
    m_listSeries = true;
    m_everyRowDone = nextRow.empty();
    lblList->setText(QStringLiteral(" List : ") + QString::fromStdString(list));
    lblList->show();
    const QString row = QString::fromStdString(m_everyRowDone ? std::string(kEveryRowWritten) : nextRow);
    lblRow->setText(row);
    lblRow->setToolTip(row); // a long row may not fit
    lblRow->show();
    lblTally->setText(QString::fromStdString(tally));
    lblTally->show();
}

} // namespace pager
