#include "ui/BoundControls.h"

#include "core/FieldMap.h"
#include "ui/Form1Widgets.h"
#include "ui/WidgetFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <stdexcept>

namespace pager {

namespace {

QString qs(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

const BoundField& fieldOf(BoundField::Kind kind, int index)
{
    const BoundField* field = findBoundField(kind, index);
    if (!field)
        throw std::logic_error("no bound field for control index " + std::to_string(index));
    return *field;
}

void bind(QWidget* control, const BoundField& field)
{
    control->setProperty("tag", QString::fromStdString(field.tagText()));
    // The caption, with its row on the tone page, which repeats its captions.
    control->setAccessibleName(QString::fromStdString(field.readableName()).trimmed());
    if (!field.toolTip.empty())
        control->setToolTip(qs(field.toolTip));
    control->setEnabled(field.enabledAtStart);
}

} // namespace

QCheckBox* makeBoundCheckBox(WidgetFactory& make, Form1Widgets& w, QWidget* frame, int index, const QRect& twips)
{
    const BoundField& field = fieldOf(BoundField::Kind::CheckBox, index);
    QCheckBox* box = make.checkBox(frame, QString::fromStdString(field.controlName()), qs(field.caption), twips);
    bind(box, field);
    w.chkCtl[index] = box;
    return box;
}

QComboBox* makeBoundList(WidgetFactory& make, Form1Widgets& w, QWidget* frame, int index, const QRect& twips,
                         QLabel* label)
{
    const BoundField& field = fieldOf(BoundField::Kind::List, index);
    QComboBox* list = make.list(frame, QString::fromStdString(field.controlName()), entriesOf(field.entries), twips);
    bind(list, field);
    if (label) {
        label->setBuddy(list);
        if (!field.toolTip.empty())
            label->setToolTip(qs(field.toolTip));
    }
    w.cboCtl[index] = list;
    return list;
}

QStringList entriesOf(std::span<const std::string_view> texts)
{
    QStringList entries;
    for (std::string_view text : texts)
        entries << qs(text);
    return entries;
}

void setToolTips(std::initializer_list<QWidget*> widgets, const QString& tip)
{
    for (QWidget* widget : widgets)
        widget->setToolTip(tip);
}

} // namespace pager
