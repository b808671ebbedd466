#pragma once

#include "core/LinkKind.h"

#include <QDialog>

#include <vector>

class QLabel;
class QFrame;
class QPushButton;

namespace pager {

// Help ▸ About: the program's title for the build's board, its version, the
// maker's rights notice and contact lines, and the model it serves. "OK",
// Enter and Esc close it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(LinkKind kind, QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* Label1 = nullptr; // the maker's contact lines
    QLabel* Label2 = nullptr; // the model the program serves
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    std::vector<QWidget*> m_controls;
};

} // namespace pager
