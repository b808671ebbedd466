#include "ui/frmAbout.h"

#include "ui/Contrast.h"

#include "ui/Captions.h"
#include "ui/DialogPlacement.h"
#include "ui/Form1Widgets.h"
#include "ui/WidgetFactory.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace pager {

namespace {

constexpr int kWidthTwips = 5730;
constexpr int kHeightTwips = 4050;

constexpr char kVersion[] = "Version 5.13(2017.5.5)";
constexpr char kRightsNotice[] = "(C) 2017 Zelk Ombrix. All rights reserved.";
constexpr char kContactLines[] = "Zelk Ombrix Communication Equipment Ltd.\n"
                                 "Web: www.zelk-ombrix.example\n"
                                 "Mail: service@zelk-ombrix.example";
constexpr char kModelLine[] = " This program can be used for model  TQM07";

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A label that takes the size its text needs, at its design place.
void fitToText(QLabel* label)
{
    label->adjustSize();
    QRect twips = label->property("designTwips").toRect();
    twips.setSize(label->size() * kTwipsPerPixel);
    label->setProperty("designTwips", twips);
}

} // namespace

frmAbout::frmAbout(LinkKind kind, const QString& settingsFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About "));
    setAutoFillBackground(true);
    // The system highlight colour, darkened where the white, cyan and
    // frame-grey texts on it would be hard to read (at least 4.5:1 for each).
    QColor highlight = QApplication::palette().color(QPalette::Highlight);
    for (const QColor& text : {QColor(Qt::white), QColor(0, 255, 255), QApplication::palette().color(QPalette::Button)})
        highlight = darkenedFor(highlight, text);
    QPalette background = palette();
    background.setColor(QPalette::Window, highlight);
    setPalette(background);

    WidgetFactory make(m_controls);
    const QColor white(Qt::white);

    make.setFont(arialFont(12, true));
    lblTitle = make.label(this, QStringLiteral("lblTitle"), aboutTitle(kind), QRect(750, 120, 0, 0));
    setTextColour(lblTitle, white);
    fitToText(lblTitle);

    make.setFont(courierFont(10.5, true));
    lblVersion = make.label(this, QStringLiteral("lblVersion"), kVersion, QRect(906, 483, 3888, 228));
    lblVersion->setAlignment(Qt::AlignCenter);
    setTextColour(lblVersion, white);

    make.setFont(arialFont(10.5));
    lblDescription = make.label(this, QStringLiteral("lblDescription"), kRightsNotice, QRect(855, 795, 0, 0));
    setTextColour(lblDescription, QColor(0, 255, 255));
    fitToText(lblDescription);

    // The system's active-border colour is the light grey of window frames.
    Label1 = make.label(this, QStringLiteral("Label1"), kContactLines, QRect(864, 1089, 4308, 732));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColour(Label1, QApplication::palette().color(QPalette::Button));

    make.setFont(courierFont(10.5, true));
    Label2 = make.label(this, QStringLiteral("Label2"), kModelLine, QRect(864, 2328, 4308, 540));
    Label2->setFrameShape(QFrame::Box);
    Label2->setWordWrap(true); // the model goes on the second line
    paintSolid(Label2, QColor(224, 224, 224), QColor(Qt::red));

    Line1 = make.picture(this, QStringLiteral("Line1"), QRect(105, 2648, 5520, 15));
    paintSolid(Line1, QColor(0, 0, 128));
    Line2 = make.picture(this, QStringLiteral("Line2"), QRect(105, 3043, 5520, 30));
    paintSolid(Line2, white);
    // The rules lie on the background, under the labels they cross.
    Line1->lower();
    Line2->lower();

    // Which settings file holds the administrator's code, for whoever looks after the program.
    make.setFont(arialFont(8));
    lblSettings = make.label(this, QStringLiteral("lblSettings"),
                             QStringLiteral("Settings: %1").arg(settingsFile.isEmpty() ? QStringLiteral("none found")
                                                                                       : settingsFile),
                             QRect(105, 3120, 5520, 240));
    lblSettings->setAlignment(Qt::AlignCenter);
    lblSettings->setToolTip(lblSettings->text());
    setTextColour(lblSettings, white);

    make.setFont(arialFont(10.5, true));
    cmdOK = make.button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), QRect(2268, 3408, 1260, 345));
    cmdOK->setDefault(true); // Enter presses it; Esc closes the dialog the same way
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    centreOnScreen(this, kWidthTwips, kHeightTwips);
}

} // namespace pager
