#pragma once

#include "operations/ImageReport.h"

#include <QDialog>

class QPlainTextEdit;
class QTextEdit;

namespace pager {

// Pager > Compare: how the pager on the board differs from the image, field by
// field, with both images side by side in hexadecimal and the differing bytes
// marked. Read-only: nothing here changes the image or the pager.
class CompareDialog final : public QDialog {
    Q_OBJECT
public:
    CompareDialog(const ImageSettings& image, const EepromImage& pager, QWidget* parent = nullptr);

    QPlainTextEdit* differences = nullptr; // one line per differing field
    QTextEdit* hexView = nullptr;          // image | pager, 16 bytes a row
};

// The hex view's text: per row of 16 addresses, the image's bytes and the
// pager's, differing bytes marked (HTML).
QString sideBySideHex(const EepromImage& image, const EepromImage& pager);

} // namespace pager
