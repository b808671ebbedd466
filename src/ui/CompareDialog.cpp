#include "ui/CompareDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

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

} // namespace

QString sideBySideHex(const EepromImage& image, const EepromImage& pager)
{
    QString html = QStringLiteral("<pre>addr  image                                             pager\n");
    for (int row = 0; row < EepromImage::kSize; row += kBytesPerRow)
        html += QStringLiteral("%1  %2  %3\n")
                    .arg(row, 3, 10, QLatin1Char(' '))
                    .arg(hexCells(image, pager, row), hexCells(pager, image, row));
    return html + QStringLiteral("</pre>");
}

CompareDialog::CompareDialog(const ImageSettings& image, const EepromImage& pager, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(QStringLiteral("Compare"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    const std::string text =
        differencesText(imageDifferences(image, recognisedSettings(pager, image)), "image", "pager");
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
    resize(760, 620);
}

} // namespace pager
