#include "ui/PhraseCalledBox.h"

#include "ui/EditorBox.h"

#include <QLineEdit>

namespace pager {

namespace {
constexpr int kAddress = 38;
constexpr char kNotHex[] = "Please insert a heximal numeric!";
constexpr char kTooLong[] = "Please do not input over 2 Hex digit";

bool isHexDigits(const QString& text)
{
    for (QChar c : text)
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            return false;
    return !text.isEmpty();
}
} // namespace

PhraseCalledBox::PhraseCalledBox(Form1Context& context) : m_c(context)
{
    m_editor = new EditorBox(m_c.w.txtControl0, m_c.background(),
                             {.mapKey = [](const QString& key) { return key.toUpper(); },
                              .keyPressed = {},
                              .keyUp = [this] { onKeyUp(); },
                              .lostFocus = [this] { READ_CONTROL(); }});
}

void PhraseCalledBox::READ_CONTROL()
{
    m_c.w.txtControl0->setText(QStringLiteral("%1").arg(m_c.state.image.cell(kAddress), 2, 16, QLatin1Char('0')).toUpper());
}

void PhraseCalledBox::onKeyUp()
{
    const QString text = m_c.w.txtControl0->text();
    if (text.isEmpty())
        return;
    if (text.size() < 3 && isHexDigits(text)) {
        m_c.state.image.setCell(kAddress, text.toInt(nullptr, 16));
        return;
    }
    m_c.user.warning(isHexDigits(text) ? kTooLong : kNotHex);
    READ_CONTROL();
}

} // namespace pager
