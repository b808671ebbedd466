#include "ui/AlertEditors.h"

#include "codecs/Alerts.h"
#include "ui/EditorBox.h"
#include "ui/EditorGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace pager {

AlertEditors::AlertEditors(Form1Context& context) : m_c(context)
{
    auto& image = m_c.state.image;
    QObject::connect(m_c.w.cboBaud, &QComboBox::currentIndexChanged, m_c.w.cboBaud,
                     [&image](int index) { selectBaud(image, index); });
    QObject::connect(m_c.w.cboORC, &QComboBox::currentIndexChanged, m_c.w.cboORC,
                     [&image](int index) { selectOutOfService(image, index); });
    QObject::connect(m_c.w.cboSLC, &QComboBox::currentIndexChanged, m_c.w.cboSLC,
                     [&image](int index) { selectSequentialLock(image, index); });
    QObject::connect(m_c.w.chkSave, &QCheckBox::toggled, m_c.w.chkSave,
                     [&image](bool on) { setBatterySaving(image, on); });

    for (int box = kFirstMusicLengthBox; box <= kLastMusicLengthBox; ++box)
        bindEditorBox(
            m_c, m_c.w.txtMusicLen.at(box),
            [box](EepromImage& target, const std::string& text) { return enterMusicLength(target, box, text); },
            [this] { read_MusicLen(); });
}

void AlertEditors::read_baud()
{
    m_c.w.cboBaud->setCurrentIndex(baudListIndex(m_c.state.image));
}

void AlertEditors::read_MusicLen()
{
    for (int box = kFirstMusicLengthBox; box <= kLastMusicLengthBox; ++box)
        m_c.w.txtMusicLen.at(box)->setText(QString::fromStdString(musicLengthText(m_c.state.image, box)));
}

void AlertEditors::refreshTimeLists()
{
    m_c.w.cboSLC->setCurrentIndex(sequentialLockListIndex(m_c.state.image));
    m_c.w.cboORC->setCurrentIndex(outOfServiceListIndex(m_c.state.image));
}

void AlertEditors::refreshBatterySaving()
{
    m_c.w.chkSave->setChecked(batterySavingOn(m_c.state.image));
}

} // namespace pager
