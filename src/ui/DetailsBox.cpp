#include "ui/DetailsBox.h"

#include "ui/DialogPlacement.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace pager {

DetailsBox::DetailsBox(const QString& title, const QString& text, const QString& detailsText, QWidget* parent,
                       bool warning)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DetailsBox"));
    setWindowTitle(title);
    setSizeGripEnabled(true);

    message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("message"));
    details = new QPlainTextEdit(this);
    details->setObjectName(QStringLiteral("details"));
    details->setReadOnly(true);
    details->setLineWrapMode(QPlainTextEdit::NoWrap);
    details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    details->setPlainText(detailsText);
    details->setFocusPolicy(Qt::ClickFocus); // Enter goes to "OK"

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    if (warning) {
        auto* top = new QHBoxLayout;
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
        top->addWidget(icon);
        top->addWidget(message, 1);
        layout->addLayout(top);
    } else {
        layout->addWidget(message);
    }
    layout->addWidget(details, 1);
    layout->addWidget(buttons);

    // Wide enough for the longest line and tall enough for the lines, within
    // most of the screen; beyond that the box scrolls and the window resizes.
    const QFontMetrics metrics(details->font());
    int widest = 0;
    for (const QString& line : detailsText.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int lines = static_cast<int>(detailsText.count(QLatin1Char('\n'))) + 1;
    const QRect screen = screenArea(parent ? parent : this);
    const int frame = 2 * details->frameWidth() + 2 * static_cast<int>(details->document()->documentMargin())
        + details->verticalScrollBar()->sizeHint().width();
    const int width = std::min(widest + frame + 4, screen.width() * 9 / 10);
    const int height = std::min(lines * metrics.lineSpacing() + frame, screen.height() * 6 / 10);
    details->setMinimumSize(std::min(width, 240), std::min(height, 120));
    details->resize(width, height);
    resize(layout->sizeHint().expandedTo(QSize(width + 24, height + 90)));
    ok->setFocus();
}

} // namespace pager
