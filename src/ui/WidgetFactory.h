#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace pager {

// Design fonts of the main window.
QFont courierFont(double points, bool bold = false); // "Courier New"
QFont arialFont(double points, bool bold = false);   // "Arial"
QFont tahomaFont(double points);                     // "Tahoma"

// Puts a widget at its design place: records the place in twips in the
// property "designTwips" and sets the geometry at twips / 15 pixels.
void placeInTwips(QWidget* widget, const QRect& twips);

// Pixels for a length in twips, rounded to the nearest pixel.
int twipsToPixels(int twips);

// Narrows the widget's font (keeping its family, size and weight) just enough
// for `text` plus `overheadPixels` to fit the widget's width. Used where a
// design place is tight and the desktop substitutes a wider font for the
// design font.
void narrowToFit(QWidget* widget, const QString& text, int overheadPixels);

// Names `editor` after its caption `label`, for screen readers and keyboard
// users: the label becomes the editor's buddy and the label's text, after
// `row` when the editor sits in a row of repeated captions ("Capcode #1:"),
// the editor's accessible name.
void nameByLabel(QLabel* label, QWidget* editor, const QString& row = {});

// Gives a widget a solid background colour (and, optionally, a text colour).
void paintSolid(QWidget* widget, const QColor& background);
void paintSolid(QWidget* widget, const QColor& background, const QColor& text);

// Creates the controls of the main window one by one: each gets its object
// name, its design place, its font (the window's "Courier New" 9 unless told
// otherwise) and is appended to the window's control list in creation order.
class WidgetFactory {
public:
    explicit WidgetFactory(std::vector<QWidget*>& controls) : m_controls(controls) {}

    // Font of the controls created from now on.
    void setFont(const QFont& font) { m_font = font; }
    const QFont& font() const { return m_font; }

    QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& twips);
    QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, const QRect& twips);
    QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& caption, const QRect& twips);
    QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& twips);
    // A drop-down list without free text and with no entry selected.
    QComboBox* list(QWidget* parent, const QString& name, const QStringList& entries, const QRect& twips);
    QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength, const QRect& twips);
    // A frame with its caption in "Courier New" 9 bold.
    QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, const QRect& twips);
    // A plain picture box (no border) or a thin horizontal rule.
    QFrame* picture(QWidget* parent, const QString& name, const QRect& twips);
    QFrame* rule(QWidget* parent, const QString& name, const QRect& twips);

    // Adds a widget made elsewhere to the control list with its design place.
    void adopt(QWidget* widget, const QString& name, const QRect& twips);

private:
    void setUp(QWidget* widget, const QString& name, const QRect& twips);

    std::vector<QWidget*>& m_controls;
    QFont m_font = courierFont(9);
};

} // namespace pager
