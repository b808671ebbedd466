#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pager {

// A message with a details part that can be long ("Verify Error!" with every
// setting that differs): the message on top, the details below in a
// read-only box as wide as their longest line (up to most of the screen),
// the window resizable, and "OK" the default button, so that Enter closes it.
class DetailsBox final : public QDialog {
    Q_OBJECT
public:
    // `warning`: the message carries the warning icon, as a failed transfer's does.
    DetailsBox(const QString& title, const QString& text, const QString& details, QWidget* parent = nullptr,
               bool warning = false);

    QLabel* message = nullptr;
    QPlainTextEdit* details = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace pager
