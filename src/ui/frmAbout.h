#pragma once

#include "core/LinkKind.h"

#include <QDialog>

#include <vector>

class QLabel;
class QFrame;
class QPushButton;

namespace pager {

// Help ▸ About: the program's title for the build's board, its version, the
// maker's rights notice and contact lines, the model it serves, and the
// settings file in use (`settingsFile`, empty when there is none). "OK",
// Enter and Esc close it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(LinkKind kind, const QString& settingsFile = {}, QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* Label1 = nullptr; // the maker's contact lines
    QLabel* Label2 = nullptr; // the model the program serves
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QLabel* lblSettings = nullptr; // "Settings: <file>" or "Settings: none found"
    QPushButton* cmdOK = nullptr;

private:
    std::vector<QWidget*> m_controls;
};

} // namespace pager
