#pragma once

#include <QRect>
#include <QStringList>

#include <initializer_list>
#include <span>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QString;
class QWidget;

namespace pager {

struct Form1Widgets;
class WidgetFactory;

// Creates chkCtl(index) from the field table: its caption, field tag, tool
// tip and design enabled state come from there; only the place is the page's.
QCheckBox* makeBoundCheckBox(WidgetFactory& make, Form1Widgets& w, QWidget* frame, int index, const QRect& twips);

// Creates cboCtl(index) from the field table: entries, field tag, tool tip
// and accessible name. Its caption `label`, when there is one, becomes its
// buddy and gets the tool tip too.
QComboBox* makeBoundList(WidgetFactory& make, Form1Widgets& w, QWidget* frame, int index, const QRect& twips,
                         QLabel* label = nullptr);

// List entries from texts declared elsewhere.
QStringList entriesOf(std::span<const std::string_view> texts);

// The same tool tip on each of `widgets` (a caption and its control).
void setToolTips(std::initializer_list<QWidget*> widgets, const QString& tip);

} // namespace pager
