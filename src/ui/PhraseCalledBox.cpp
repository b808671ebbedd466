#include "ui/PhraseCalledBox.h"

#include "codecs/PhraseCalled.h"
#include "ui/EditorBox.h"
#include "ui/EditorGroup.h"

#include <QLineEdit>

namespace pager {

PhraseCalledBox::PhraseCalledBox(Form1Context& context) : m_c(context)
{
    m_editor = bindEditorBox(m_c, m_c.w.txtControl0, [this] { READ_CONTROL(); },
                             [](const QString& key) { return key.toUpper(); });
}

void PhraseCalledBox::READ_CONTROL()
{
    m_c.w.txtControl0->setText(QString::fromStdString(phraseCalledText(m_c.state.image)));
}

} // namespace pager
