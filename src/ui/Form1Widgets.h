#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pager {

// Every control of the main window, created in its design state: object names
// as the program knows them ("chkCtl(10)", "txtPhrase(3)", "cboCtl(2)"), design
// place and size in twips (property "designTwips", a QRect) and the widget's
// geometry at twips / 15 pixels, fonts, captions, list entries in order, tool
// tips, maximum lengths, colours, enabled and visible states as designed.
// Bound check boxes and lists carry their field tag ("&H24,6,2,cbo") in the
// property "tag"; the tune lists carry their address alone ("&H50").
//
// The widgets only look right here; what they do is wired by Form1.
struct Form1Widgets {
    // Background covering the client area; everything else lives inside it.
    QWidget* picTabBack = nullptr;

    // Page tabs: a label and a button of the same text at the same place.
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* EMoptCode = nullptr;
    QPushButton* EMoptStatus = nullptr;
    QPushButton* EMoptPhrase = nullptr;
    QWidget* picSet1 = nullptr; // "Code and Features"
    QWidget* picSet2 = nullptr; // "Alert and Phase"
    QWidget* picSet3 = nullptr; // "Music and Tone"

    QRadioButton* ModifyOpt = nullptr;
    QRadioButton* WriteOpt = nullptr;
    QLabel* lblMsg = nullptr; // status line

    // Page 1, frame "Frequency".
    QLineEdit* textSN = nullptr;
    QLabel* lblFirm = nullptr;
    QComboBox* cboFirm = nullptr;
    QComboBox* cboDefault = nullptr;
    QLineEdit* txtFreq = nullptr;
    QComboBox* cboBaud = nullptr;
    // Page 1, frame "Capcode(Address)".
    std::array<QLineEdit*, 4> txtAddr{};
    // Page 1, frame "Auto Increase 1 After Write" (check boxes despite the names).
    QCheckBox* optAuto1 = nullptr;
    QCheckBox* optAuto2 = nullptr;
    // Page 1, diagnostic strip and channel spacing.
    QWidget* picPLL = nullptr;
    QLabel* lblPLLR = nullptr;
    QLabel* lblPLLN = nullptr;
    QLabel* lblINCD = nullptr;
    QLabel* lblMUTL = nullptr;
    QWidget* picChannel = nullptr;
    QLabel* lblCHANNEL = nullptr;
    QComboBox* cboChannel = nullptr;
    QComboBox* Combo1 = nullptr;

    // Page 2.
    QLineEdit* txtPass = nullptr;
    QCheckBox* chkPass = nullptr;
    QComboBox* cboORC = nullptr;
    QComboBox* cboSLC = nullptr;
    QLineEdit* txtControl0 = nullptr; // object name "txtControl(0)"
    std::array<QLineEdit*, 10> txtPhrase{};
    std::array<QLabel*, 10> lblPhrase{};
    QCheckBox* chkSave = nullptr;

    // Control arrays keyed by their index: chkCtl 0..6, 10..13, 103/104,
    // 113/114, 123/124, 133/134; cboCtl 1, 2, 5, 6, 7, 8; cboMusicType 2..5;
    // txtMusicLen 4..7.
    std::map<int, QCheckBox*> chkCtl;
    std::map<int, QComboBox*> cboCtl;
    std::map<int, QComboBox*> cboMusicType;
    std::map<int, QLineEdit*> txtMusicLen;

    // Menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSA = nullptr;
    QMenu* mnuRecent = nullptr; // the last table files, filled as it opens
    QAction* mnuExit = nullptr;
    QMenu* mnuPager = nullptr;
    QAction* mnuRead = nullptr;
    QAction* mnuWrite = nullptr;
    QAction* mnuWriteList = nullptr; // a write series from a production list (CSV)
    QAction* mnuVerify = nullptr;
    QAction* mnuCompare = nullptr; // reads the pager and shows how it differs, writing nothing
    QAction* mnuBackUp = nullptr;  // checked: every write first keeps the pager's settings in the history
    QAction* mnuHistory = nullptr; // the pager history: every pager read and written, with its images
    QMenu* mnuHelp = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuAdv = nullptr;
    QAction* mnuCheckPorts = nullptr;

    // Every control inside picTabBack (picTabBack included, first), in the
    // window's control order. The bound controls appear in this order
    // relative to each other: chkCtl(10), (13), (12), (11), cboCtl(8),
    // chkCtl(103), (133), (134), (104), (114), (113), (124), (123), (5), (2),
    // (1), (3), cboCtl(6), cboCtl(7), chkCtl(0), cboCtl(5), chkCtl(6),
    // cboCtl(2), cboCtl(1), chkCtl(4); the tune lists lie between them.
    std::vector<QWidget*> controls;
};

// chkCtl(1), "Frequency Modification Enable": shown or hidden by the spacing
// lists and shown again when an image names a band with a fixed spacing.
inline constexpr int kFrequencyModificationBox = 1;

// Design client size of the main window in twips: the base of the
// proportional re-layout.
inline constexpr int kDesignClientWidthTwips = 9510;
inline constexpr int kDesignClientHeightTwips = 6600;
inline constexpr int kTwipsPerPixel = 15;

// Creates every control of the main window on `window` (central widget
// picTabBack, menu bar) and returns them.
Form1Widgets buildForm1Widgets(QMainWindow* window);

} // namespace pager
