#include "ui/IdentityEditors.h"

#include "codecs/Identity.h"
#include "ui/EditorBox.h"
#include "ui/EditorGroup.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pager {

IdentityEditors::IdentityEditors(Form1Context& context) : m_c(context)
{
    for (int slot = 0; slot < kCapcodeSlots; ++slot)
        bindEditorBox(m_c, m_c.w.txtAddr[slot], [this] { read_capcode(); });
    bindEditorBox(m_c, m_c.w.txtPass, [this] { read_pass(); });
    bindChoice(m_c, m_c.w.chkPass, &QCheckBox::toggled);
    QObject::connect(m_c.w.optAuto1, &QCheckBox::toggled, m_c.w.optAuto1,
                     [this](bool on) { m_c.state.autoIncrement1 = on; });
    QObject::connect(m_c.w.optAuto2, &QCheckBox::toggled, m_c.w.optAuto2,
                     [this](bool on) { m_c.state.autoIncrement2 = on; });
}

void IdentityEditors::read_capcode()
{
    for (int slot = 0; slot < kCapcodeSlots; ++slot)
        m_c.w.txtAddr[slot]->setText(QString::fromStdString(capcodeText(m_c.state.image, slot)));
}

void IdentityEditors::read_pass()
{
    m_c.w.txtPass->setText(QString::fromStdString(passwordText(m_c.state.image)));
}

void IdentityEditors::read_SN()
{
    const std::string serial = serialText(m_c.state.image);
    m_c.w.textSN->setText(QString::fromLatin1(serial.data(), static_cast<qsizetype>(serial.size())));
}

void IdentityEditors::refreshPasswordFlag()
{
    m_c.w.chkPass->setChecked(passwordModificationOn(m_c.state.image));
}

} // namespace pager
