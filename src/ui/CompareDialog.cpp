#include "ui/CompareDialog.h"

#include "ui/DialogPlacement.h"

#include <QDialogButtonBox>
#include <QScrollBar>
#include <QTextDocument>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace pager {

namespace {

constexpr int kBytesPerRow = 16;
constexpr char kSame[] = "No setting differs: the pager holds the image.";

QString hexCells(const EepromImage& side, const EepromImage& other, int row)
{
    QString cells;
    for (int addr = row; addr < row + kBytesPerRow; ++addr) {
        const QString hex = QString::fromStdString(hexByte(side.cell(addr)));
        cells += side.cell(addr) == other.cell(addr) ? hex : QStringLiteral("<b style=\"color:#c00000\">%1</b>").arg(hex);
        cells += QLatin1Char(' ');
    }
    return cells;
}

// The row's bytes as text: printable ASCII as it is, anything else as ".",
// so that the model name (96..105) and the serial number (120..131) read.
QString textCells(const EepromImage& side, int row)
{
    QString text;
    for (int addr = row; addr < row + kBytesPerRow; ++addr) {
        const int cell = side.cell(addr);
        text += cell >= 0x20 && cell < 0x7F ? QChar(cell) : QChar(u'.');
    }
    return text.toHtmlEscaped();
}

} // namespace

QString sideBySideHex(const EepromImage& image, const EepromImage& pager)
{
    // Each row of the image over the same row of the pager, so that a
    // differing byte stands right above its counterpart.
    QString html = QStringLiteral("<pre>addr        ");
    for (int column = 0; column < kBytesPerRow; ++column)
        html += QStringLiteral("%1 ").arg(column, 2, 16, QLatin1Char('0')).toUpper();
    html += QStringLiteral(" text\n");
    for (int row = 0; row < EepromImage::kSize; row += kBytesPerRow)
        html += QStringLiteral("%1  image  %2 %3\n     pager  %4 %5\n")
                    .arg(row, 3, 10, QLatin1Char(' '))
                    .arg(hexCells(image, pager, row), textCells(image, row), hexCells(pager, image, row),
                         textCells(pager, row));
    return html + QStringLiteral("</pre>");
}

CompareDialog::CompareDialog(const ImageSettings& image, const EepromImage& pager, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(QStringLiteral("Compare"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    const std::string text =
        differencesText(imageDifferences(image, recognisedSettings(pager, image), ValueForm::AsWindowShows), "image", "pager");
    differences = new QPlainTextEdit(this);
    differences->setObjectName(QStringLiteral("differences"));
    differences->setReadOnly(true);
    differences->setPlainText(text.empty() ? QString::fromLatin1(kSame) : QString::fromStdString(text));

    hexView = new QTextEdit(this);
    hexView->setObjectName(QStringLiteral("hexView"));
    hexView->setReadOnly(true);
    hexView->setFont(fixed);
    hexView->setLineWrapMode(QTextEdit::NoWrap);
    hexView->setHtml(sideBySideHex(image.image, pager));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* differencesLabel = new QLabel(QStringLiteral("&Settings that differ:"), this);
    differencesLabel->setBuddy(differences);
    auto* hexLabel = new QLabel(QStringLiteral("&Bytes (differing ones marked):"), this);
    hexLabel->setBuddy(hexView);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(differencesLabel);
    layout->addWidget(differences, 1);
    layout->addWidget(hexLabel);
    layout->addWidget(hexView, 2);
    layout->addWidget(buttons);
    // Wide enough for the whole byte view (within the screen).
    hexView->document()->adjustSize();
    const int hexWidth = static_cast<int>(hexView->document()->idealWidth()) + 2 * hexView->frameWidth()
        + hexView->verticalScrollBar()->sizeHint().width() + 8;
    hexView->setMinimumWidth(std::min(hexWidth, screenArea(parent).width() * 9 / 10 - 40));
    resize(std::max(760, hexView->minimumWidth() + 40), 620);
}

} // namespace pager
