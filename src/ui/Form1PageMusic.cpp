// Page "Music and Tone": one row per capcode with its alert options, tune and
// play length.
#include "codecs/Alerts.h"
#include "ui/BoundControls.h"
#include "ui/Form1Pages.h"
#include "ui/Form1Widgets.h"
#include "ui/WidgetFactory.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace pager {

namespace {

constexpr int kRows = 4;
constexpr int kFirstRowTop = 240;
constexpr int kRowStep = 1365;

int rowTop(int row) { return kFirstRowTop + row * kRowStep; }

void addTuneEntries(QComboBox* list)
{
    for (const TuneEntry& tune : kTuneTable)
        list->addItem(QString::fromLatin1(tune.text.data(), static_cast<qsizetype>(tune.text.size())), tune.code);
    list->setCurrentIndex(-1);
}

} // namespace

void buildMusicAndTonePage(WidgetFactory& make, Form1Widgets& w, QWidget* page)
{
    QGroupBox* frame = make.frame(page, "fraMusic", "Music and Tone", {90, 45, 8715, 5700});

    QLabel* rowCaptions[kRows] = {};
    for (int k = 0; k < kRows; ++k) {
        const QFont windowFont = make.font();
        make.setFont(arialFont(9));
        QLabel* caption = make.label(frame, QString("lblCapcodeRow(%1)").arg(k), QString("Capcode #%1:").arg(k + 1),
                                     {240, rowTop(k) + 120, 1800, 240});
        make.setFont(windowFont);
        rowCaptions[k] = caption;
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, QColor(128, 0, 128));
        caption->setPalette(palette);
        if (k > 0)
            make.rule(frame, QString("linRow(%1)").arg(k), {120, rowTop(k) - 90, 8475, 30});
    }

    // The row check boxes in the order the window visits its bound controls.
    struct RowBox {
        int row;
        bool tone;
    };
    constexpr RowBox kBoxOrder[] = {{0, false}, {3, false}, {3, true}, {0, true},
                                    {1, true},  {1, false}, {2, true}, {2, false}};
    for (const RowBox& box : kBoxOrder) {
        const int index = 103 + 10 * box.row + (box.tone ? 1 : 0);
        const int top = rowTop(box.row) + (box.tone ? 840 : 480);
        makeBoundCheckBox(make, w, frame, index, {600, top, 2880, 225});
    }

    for (int k = 0; k < kRows; ++k) {
        const int top = rowTop(k);
        QLabel* typeCaption =
            make.label(frame, QString("lblMusicType(%1)").arg(k), "Music Type", {4200, top + 480, 1440, 225});
        QComboBox* tune = make.list(frame, QString("cboMusicType(%1)").arg(2 + k), {}, {5760, top + 435, 1560, 315});
        addTuneEntries(tune);
        // The tune lists carry their address alone: the bound-field handlers pass them by.
        tune->setProperty("tag", QStringLiteral("&H%1").arg(tuneAddress(k), 0, 16).toUpper());
        w.cboMusicType[2 + k] = tune;
        nameByLabel(typeCaption, tune, rowCaptions[k]->text());

        QLabel* lengthCaption =
            make.label(frame, QString("lblMusicLen(%1)").arg(k), "Music Length", {4200, top + 840, 1440, 225});
        QLineEdit* length = make.textBox(frame, QString("txtMusicLen(%1)").arg(4 + k), 3, {5760, top + 810, 600, 285});
        w.txtMusicLen[4 + k] = length;
        nameByLabel(lengthCaption, length, rowCaptions[k]->text());
        make.label(frame, QString("lblSecond(%1)").arg(k), "Second", {6450, top + 840, 900, 225});
    }

    // Only the first capcode is enabled in the design image, so only its row
    // starts editable.
    for (int k = 1; k < kRows; ++k) {
        w.cboMusicType[2 + k]->setEnabled(false);
        w.txtMusicLen[4 + k]->setEnabled(false);
    }

    for (int k = 0; k < kRows; ++k)
        chainTabOrder({w.chkCtl[103 + 10 * k], w.chkCtl[104 + 10 * k], w.cboMusicType[2 + k], w.txtMusicLen[4 + k]});
    for (int k = 1; k < kRows; ++k)
        chainTabOrder({w.txtMusicLen[3 + k], w.chkCtl[103 + 10 * k]});
}

} // namespace pager
