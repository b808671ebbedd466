#include "ui/WidgetFactory.h"

#include "ui/Form1Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace pager {

namespace {

QFont makeFont(const QString& family, QFont::StyleHint hint, double points, bool bold)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The classic frame: the caption sits in a gap of the etched border line
// instead of above the box, which leaves the frame's full height to its
// contents. Made once and kept by the application.
QStyle* classicFrameStyle()
{
    static QPointer<QStyle> style = [] {
        QStyle* made = QStyleFactory::create(QStringLiteral("Windows"));
        if (made && QCoreApplication::instance())
            made->setParent(QCoreApplication::instance());
        return made;
    }();
    return style;
}

} // namespace

QFont courierFont(double points, bool bold) { return makeFont(QStringLiteral("Courier New"), QFont::TypeWriter, points, bold); }

QFont arialFont(double points, bool bold) { return makeFont(QStringLiteral("Arial"), QFont::SansSerif, points, bold); }

QFont tahomaFont(double points) { return makeFont(QStringLiteral("Tahoma"), QFont::SansSerif, points, false); }

int twipsToPixels(int twips) { return static_cast<int>(std::lround(double(twips) / kTwipsPerPixel)); }

void placeInTwips(QWidget* widget, const QRect& twips)
{
    widget->setProperty("designTwips", twips);
    widget->setGeometry(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                        twipsToPixels(twips.height()));
}

void narrowToFit(QWidget* widget, const QString& text, int overheadPixels)
{
    constexpr int kNarrowest = 80; // percent of the normal width
    const int room = widget->width() - overheadPixels;
    QFont font = widget->font();
    const auto fits = [&](int stretch) {
        font.setStretch(stretch);
        return QFontMetrics(font).horizontalAdvance(text) <= room;
    };
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural <= room)
        return;
    // Every stretch tried loads a font of its own, which is slow: start where
    // the text's width in proportion to the stretch says it fits, then step
    // to the widest stretch that does.
    int stretch = std::clamp(natural > 0 ? 100 * room / natural : 100, kNarrowest, 99);
    if (fits(stretch)) {
        while (stretch < 99 && fits(stretch + 1))
            ++stretch;
    } else {
        while (stretch > kNarrowest && !fits(stretch - 1))
            --stretch;
        stretch = std::max(stretch - 1, kNarrowest);
    }
    font.setStretch(stretch);
    widget->setFont(font);
}

void nameByLabel(QLabel* label, QWidget* editor, const QString& row)
{
    label->setBuddy(editor);
    const QString caption = label->text().trimmed();
    editor->setAccessibleName(row.isEmpty() ? caption : row.trimmed() + QLatin1Char(' ') + caption);
}

void paintSolid(QWidget* widget, const QColor& background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void paintSolid(QWidget* widget, const QColor& background, const QColor& text)
{
    paintSolid(widget, background);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
}

void WidgetFactory::setUp(QWidget* widget, const QString& name, const QRect& twips)
{
    widget->setObjectName(name);
    // Every control carries its own font, so that a frame's bold caption does
    // not reach its contents and the re-layout can scale each one alone.
    widget->setFont(m_font);
    placeInTwips(widget, twips);
    m_controls.push_back(widget);
}

void WidgetFactory::adopt(QWidget* widget, const QString& name, const QRect& twips) { setUp(widget, name, twips); }

QLabel* WidgetFactory::label(QWidget* parent, const QString& name, const QString& text, const QRect& twips)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setUp(label, name, twips);
    return label;
}

QCheckBox* WidgetFactory::checkBox(QWidget* parent, const QString& name, const QString& caption, const QRect& twips)
{
    auto* box = new QCheckBox(caption, parent);
    setUp(box, name, twips);
    return box;
}

QRadioButton* WidgetFactory::optionButton(QWidget* parent, const QString& name, const QString& caption,
                                          const QRect& twips)
{
    auto* option = new QRadioButton(caption, parent);
    setUp(option, name, twips);
    return option;
}

QPushButton* WidgetFactory::button(QWidget* parent, const QString& name, const QString& caption, const QRect& twips)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    setUp(button, name, twips);
    return button;
}

QComboBox* WidgetFactory::list(QWidget* parent, const QString& name, const QStringList& entries, const QRect& twips)
{
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    list->addItems(entries);
    list->setCurrentIndex(-1);
    setUp(list, name, twips);
    return list;
}

QLineEdit* WidgetFactory::textBox(QWidget* parent, const QString& name, int maxLength, const QRect& twips)
{
    auto* box = new QLineEdit(parent);
    box->setMaxLength(maxLength);
    setUp(box, name, twips);
    return box;
}

QGroupBox* WidgetFactory::frame(QWidget* parent, const QString& name, const QString& caption, const QRect& twips)
{
    auto* frame = new QGroupBox(caption, parent);
    if (QStyle* classic = classicFrameStyle())
        frame->setStyle(classic);
    const QFont contents = m_font;
    m_font = courierFont(9, true);
    setUp(frame, name, twips);
    m_font = contents;
    return frame;
}

QFrame* WidgetFactory::picture(QWidget* parent, const QString& name, const QRect& twips)
{
    auto* picture = new QFrame(parent);
    picture->setFrameShape(QFrame::NoFrame);
    setUp(picture, name, twips);
    return picture;
}

QFrame* WidgetFactory::rule(QWidget* parent, const QString& name, const QRect& twips)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    setUp(rule, name, twips);
    return rule;
}

} // namespace pager
