#include "ui/PhraseEditors.h"

#include "codecs/Phrases.h"
#include "ui/EditorBox.h"
#include "ui/EditorGroup.h"

#include <QLineEdit>

namespace pager {

namespace {
QString mapKey(const QString& typed)
{
    if (typed.size() != 1 || typed.at(0).unicode() > 0x7F)
        return typed; // not in the table in any case; the key release refuses it
    return QString(QChar::fromLatin1(mapPhraseKey(typed.at(0).toLatin1())));
}
} // namespace

PhraseEditors::PhraseEditors(Form1Context& context) : m_c(context)
{
    for (int phrase = 0; phrase < kPhraseCount; ++phrase) {
        bindEditorBox(m_c, m_c.w.txtPhrase[phrase], [this] { read_phrase(); }, mapKey);
    }
}

void PhraseEditors::read_phrase()
{
    for (int phrase = 0; phrase < kPhraseCount; ++phrase)
        m_c.w.txtPhrase[phrase]->setText(QString::fromStdString(phraseText(m_c.state.image, phrase)));
}

} // namespace pager
